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

void appendXmlText(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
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
