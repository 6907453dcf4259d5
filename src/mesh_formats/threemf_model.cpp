/*
 * Builds the fixed XML texts of a 3MF package and escapes the free text put into them. The content
 * types and the relationships are whole documents, while threeMfModelStart leaves the model and
 * resources elements open, so its caller has to add the resources, the build and the closing tags.
 * Title and description go through appendXmlText, which asks utf8Length which bytes it may copy as
 * they are.
 */
#include "mesh_formats/threemf_model.h"

#include "scene_text/file_header.h"

namespace zelk {

std::string threeMfContentTypes() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">\n"
         "<Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>\n"
         "<Default Extension=\"model\" "
         "ContentType=\"application/vnd.ms-package.3dmanufacturing-3dmodel+xml\"/>\n"
         "</Types>\n";
}

std::string threeMfRelationships() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">\n"
         "<Relationship Target=\"/" +
         std::string(threeMfModelName) +
         "\" Id=\"rel0\" "
         "Type=\"http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel\"/>\n"
         "</Relationships>\n";
}

namespace {

/// The length of the well-formed UTF-8 sequence at the start of `text`
/// (of a character XML can hold), or 0.
std::size_t utf8Length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // Reads the first byte unasked, so the text must not be empty.
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t code = 0;
  // C0 and C1 could only start overlong forms, and F5 and above would pass U+10FFFF. The lead's
  // low bits start the code: E2 82 AC goes 0x2, 0x82, 0x20AC.
  if (lead >= 0xC2 && lead <= 0xDF) length = 2, code = lead & 0x1F;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, code = lead & 0x0F;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, code = lead & 0x07;
  else return 0;
  // Must come before the loop, which reads length bytes without another look at the end.
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  // Indexed by length: a smaller code took more bytes than it needs, as E0 80 80 does for 0.
  const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ||
      code == 0xFFFE || code == 0xFFFF)
    return 0;
  return length;
}

}  // namespace

void appendXmlText(std::string& out, std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (static_cast<unsigned char>(c) >= 0x80) {
      // Bytes that are not UTF-8 become U+FFFD, so that the model parses.
      const std::size_t length = utf8Length(text.substr(at));
      if (length == 0) {
        // Only one byte is used up, so a good character right after a bad byte is still found.
        out += "\xEF\xBF\xBD";
      } else {
        out += text.substr(at, length);
        // The loop's own step passes the last byte of the sequence.
        at += length - 1;
      }
      continue;
    }
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        // Tabs and line breaks become blanks too, so a title stays on one line.
        out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? ' ' : c;
        break;
    }
  }
}

std::string threeMfModelStart(bool coloured, std::string_view title,
                              std::string_view description) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<model unit=\"millimeter\" "
                     "xml:lang=\"en-US\" xmlns=\"";
  text += threeMfCoreNamespace;
  text += '"';
  // An undeclared prefix would make the XML invalid, and only coloured files use these two.
  if (coloured) {
    text += " xmlns:m=\"";
    text += threeMfMaterialNamespace;
    text += "\" xmlns:slic3rpe=\"";
    text += prusaSlicerNamespace;
    text += '"';
  }
  text += ">\n<metadata name=\"Application\">";
  text += programAndVersion;
  text += "</metadata>\n<metadata name=\"Title\">";
  appendXmlText(text, title);
  text += "</metadata>\n<metadata name=\"Description\">";
  appendXmlText(text, description);
  text += "</metadata>\n<resources>\n";
  return text;
}

}  // namespace zelk
