#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelk::testing {

/// One entry of a ZIP file as read back: from its central directory record,
/// checked against its local header, its data inflated and its CRC checked.
struct ZipEntry {
  std::string name;
  std::uint16_t method = 0;  ///< 0 stored, 8 deflated
  std::uint32_t crc = 0;
  std::uint64_t size = 0, packedSize = 0;
  std::string data;  ///< as stored before compression
};

/// Reads a whole ZIP file: the end record (ZIP64's where present), every
/// central directory record, each entry's local header, data and CRC (by
/// zlib). `error` says the first fault met; empty when none.
std::vector<ZipEntry> readZip(std::string_view bytes, std::string& error);

/// A ZIP file as the 3MF writer lays it out, for a byte case: the entries
/// in order, each stored, but the one named `deflatedName`, deflated in one
/// piece (zlib's raw deflate at level 1, ending in a sync flush) and closed
/// by an empty final block, its local header carrying 20 bytes of padding
/// extra field (ID 0x5A4C).
std::string zipOfEntries(const std::vector<std::pair<std::string, std::string>>& entries,
                         std::string_view deflatedName);

}  // namespace zelk::testing

namespace zelk::testing {

/// The content types and the relationships every 3MF package declares:
/// the types of the model and of the relationships, and the one relationship
/// that points a slicer at 3D/3dmodel.model.
inline const std::string threeMfContentTypesText =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">\n"
    "<Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>\n"
    "<Default Extension=\"model\" "
    "ContentType=\"application/vnd.ms-package.3dmanufacturing-3dmodel+xml\"/>\n"
    "</Types>\n";
inline const std::string threeMfRelationshipsText =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">\n"
    "<Relationship Target=\"/3D/3dmodel.model\" Id=\"rel0\" "
    "Type=\"http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel\"/>\n"
    "</Relationships>\n";

/// The model of a file without colours, at 24 segments, named YourThing,
/// around `resources` (objects), with `items` as its build.
inline std::string threeMfModelOf(const std::string& resources, const std::string& items = "") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<model unit=\"millimeter\" xml:lang=\"en-US\" "
         "xmlns=\"http://schemas.microsoft.com/3dmanufacturing/core/2015/02\">\n"
         "<metadata name=\"Application\">ZELK 2.3</metadata>\n"
         "<metadata name=\"Title\">YourThing</metadata>\n"
         "<metadata name=\"Description\">24 segments around every circle, one closed shell per "
         "sphere and connector, one object per strand.</metadata>\n"
         "<resources>\n" +
         resources + "</resources>\n<build>\n" + items + "</build>\n</model>\n";
}

}  // namespace zelk::testing
