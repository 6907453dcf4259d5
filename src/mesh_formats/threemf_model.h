#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelk {

// The fixed texts of a 3MF package: its content types, its one
// relationship (to the model), and the model's opening and closing, in the
// 3MF core namespace, with the materials extension's colour group and
// PrusaSlicer's painting attribute where the file has colours.

inline constexpr std::string_view threeMfContentTypesName = "[Content_Types].xml";
inline constexpr std::string_view threeMfRelationshipsName = "_rels/.rels";
inline constexpr std::string_view threeMfModelName = "3D/3dmodel.model";

inline constexpr std::string_view threeMfCoreNamespace =
    "http://schemas.microsoft.com/3dmanufacturing/core/2015/02";
inline constexpr std::string_view threeMfMaterialNamespace =
    "http://schemas.microsoft.com/3dmanufacturing/material/2015/02";
/// PrusaSlicer's own namespace, under the prefix it reads its painting by.
inline constexpr std::string_view prusaSlicerNamespace = "http://schemas.slic3r.org/3mf/2017/06";

/// The colour group's resource id; the objects follow from 2.
inline constexpr std::uint64_t colourGroupId = 1;
inline constexpr std::uint64_t firstObjectId = 2;

std::string threeMfContentTypes();
std::string threeMfRelationships();

/// The model up to its resources' first entry: the XML declaration, the
/// model element and its namespaces, the metadata (`description` among
/// them), and `<resources>`.
std::string threeMfModelStart(bool coloured, std::string_view title, std::string_view description);

/// Appends `text` as an XML attribute value or element text: markup
/// characters escaped, control characters (which XML 1.0 cannot hold)
/// as blanks, bytes that are not UTF-8 as U+FFFD.
void appendXmlText(std::string& out, std::string_view text);

}  // namespace zelk
