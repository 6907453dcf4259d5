/*
 * Writes a scene as a 3MF package, going through the same calls twice. Until endCountingPass sets
 * counted, shells and chunks only mark their colours and nothing is written; after it, startMesh
 * opens the ZIP and the calls add model text. Vertices go to the model's output text while
 * triangles gather in its side store, and endMeshStrand joins the two before the next object
 * begins. The colour table settled between the passes fixes both the order of the colour group and
 * the indices the triangles name, so the second pass must bring no colour that the first did not
 * mark.
 */
#include "mesh_formats/threemf_package.h"

#include <charconv>
#include <cmath>

#include "mesh/mesh_colour.h"
#include "mesh/printed_flat.h"
#include "mesh_formats/threemf_model.h"
#include "scene_text/file_header.h"

namespace zelk {

namespace {

/// Room for one number of any size, as formatTrimmedFixed needs it.
constexpr std::size_t numberRoom = 401;

void appendNumber(std::string& text, std::uint64_t value) {
  // The largest 64-bit value has 20 digits, so the conversion cannot run out of room and its error
  // code needs no look.
  char digits[24];
  text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void appendCoordinate(std::string& text, int precision, double value) {
  char digits[numberRoom];
  text.append(digits, formatTrimmedFixed(digits, precision, value));
}

/// One `<vertex>` element of the model.
void appendVertex(std::string& text, int precision, const Vector3& p) {
  text += "<vertex x=\"";
  appendCoordinate(text, precision, p.x);
  text += "\" y=\"";
  appendCoordinate(text, precision, p.y);
  text += "\" z=\"";
  appendCoordinate(text, precision, p.z);
  text += "\"/>\n";
}

// Marking and looking up both convert through here, so a colour finds the same bit in both passes.
// Bytes 255, 128 and 0 give 0xFF8000.
ColourBytes bytesOf(const DotColour& c) {
  return (ColourBytes{byteFromSrgb(c.red)} << 16) | (ColourBytes{byteFromSrgb(c.green)} << 8) |
         ColourBytes{byteFromSrgb(c.blue)};
}

// For a coloured file this reads the distinct count and the filaments, so settleColours must have
// run before it.
std::string descriptionOf(const ThreeMfFormat& format, const RunOptions& options) {
  std::string text =
      options.solid
          ? std::string(options.multipleComposites
                            ? "One watertight solid per strand, the union of its pieces."
                            : "One watertight solid for the whole file, the union of its pieces.")
          : (options.meshTolerance > 0 ? "up to " : "") + std::to_string(options.meshResolution) +
                " segments around every circle, one closed shell per sphere and connector, "
                "one object per strand.";
  if (!format.coloured) return text;
  text += " Colours: " + std::to_string(format.colours.distinct) +
          " in the colour group. PrusaSlicer's painting gives each the nearest of the filaments";
  // Filaments are counted from 0 in the array but from 1 in the text, like the extruder numbers of
  // the painting.
  for (int f = 0; f < format.colours.filamentCount; ++f)
    text += (f == 0 ? " " : ", ") + std::to_string(f + 1) + " " +
            colourText(format.colours.filaments[static_cast<std::size_t>(f)]);
  text += ".";
  return text;
}

// Offers the text to the stream after every addition, so that the model can leave in pieces
// instead of gathering whole in memory.
void appendToModel(ThreeMfFormat& format, SceneText& out, std::string_view text) {
  format.model.outputText.append(text);
  passOnIfFull(format.model, out, PieceDestination::Output);
}

}  // namespace

void startMesh(ThreeMfFormat& format, SceneText& out, const RunOptions& options,
               const SceneFacts& facts) {
  // The first pass leaves the output untouched. The coloured flag set here is kept for the second
  // pass, which does not read the facts again.
  if (!format.counted) {
    format.coloured = facts.hasColours;
    if (format.coloured) startColourMarking(format.colours);
    return;
  }
  startZipPackage(format.zip);
  writeStoredEntry(format.zip, out, threeMfContentTypesName, threeMfContentTypes());
  writeStoredEntry(format.zip, out, threeMfRelationshipsName, threeMfRelationships());
  // The model is opened last because endStreamedEntry completes the newest entry: no other entry
  // may be added until endMesh has closed this one.
  startStreamedEntry(format.zip, out, threeMfModelName);
  startDeflateStream(format.model);
  format.objects = 0;
  appendToModel(format, out,
                threeMfModelStart(format.coloured, options.objectName, descriptionOf(format, options)));
  if (!format.coloured) return;
  std::string text = "<m:colorgroup id=\"" + std::to_string(colourGroupId) + "\">\n";
  // Colours are visited by rising value, the same order in which colourIndex counts them, so the
  // place of an element in the group is the index that triangles name.
  forEachUsedColour(format.colours, [&](ColourBytes c) {
    text += "<m:color color=\"" + colourText(c) + "\"/>\n";
    // A file may use up to 16,777,216 colours, so the group is handed on in pieces.
    if (text.size() >= deflatePieceSize) {
      appendToModel(format, out, text);
      text.clear();
    }
  });
  text += "</m:colorgroup>\n";
  appendToModel(format, out, text);
}

// Call it once all colours are marked: the indices and filaments are worked out here, and from
// then on the same calls write instead of marking.
void endCountingPass(ThreeMfFormat& format) {
  format.counted = true;
  if (format.coloured) settleColours(format.colours);
}

void startMeshStrand(ThreeMfFormat& format, SceneText& out, const RunOptions& options,
                     const MeshStrand& strand) {
  if (!format.counted) return;
  std::string text = "<object id=\"";
  // The count does not include this object yet, so the first gets id 2 and the second id 3; id 1
  // is the colour group.
  appendNumber(text, firstObjectId + format.objects);
  text += "\" type=\"model\" name=\"";
  appendXmlText(text, options.objectName + "_" + std::to_string(strand.number));
  // 3MF wants an object whose triangles name colours to name a default.
  if (format.coloured) text += "\" pid=\"1\" pindex=\"0";
  text += "\">\n<mesh>\n<vertices>\n";
  appendToModel(format, out, text);
  ++format.objects;
  format.objectVertices = 0;
  // Placed in the side store ahead of any triangle, so that on joining, the vertices element
  // closes after the last vertex and before the first triangle.
  format.model.sideText += "</vertices>\n<triangles>\n";
}

bool writeMeshShell(ThreeMfFormat& format, SceneText& out, const RunOptions& options,
                    const MeshShell& shell, ShellColours colours) {
  // A shell without colours in a coloured file gets no colour attributes; its triangles fall back
  // on the object's default, the first colour of the group.
  const bool coloured = format.coloured && !colours.empty();
  if (!format.counted) {
    if (coloured)
      for (const DotColour& c : colours) markColour(format.colours, bytesOf(c));
    return false;
  }
  const int precision = options.precision;
  // Every number is formatted before anything is passed on, so that one out
  // of range leaves the model as it was.
  std::string& vertices = format.shellText;
  vertices.clear();
  for (const Vector3& p : shell.positions) {
    appendVertex(vertices, precision, p);
  }
  const std::size_t count = shell.positions.size();
  // The list never shrinks, so its strings keep their storage from shell to shell. Entries from
  // count on are left from a larger shell and must not be used.
  format.indexTexts.resize(std::max(format.indexTexts.size(), count));
  for (std::size_t i = 0; i < count; ++i) {
    format.indexTexts[i].clear();
    // Shell positions count from 0, the object's vertices run on: after 24 earlier vertices,
    // position 3 becomes index 27.
    appendNumber(format.indexTexts[i], format.objectVertices + i);
  }
  if (coloured) {
    format.colourIndexTexts.resize(std::max(format.colourIndexTexts.size(), count));
    format.positionColours.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      const ColourBytes c = bytesOf(colours[i]);
      format.positionColours[i] = c;
      // A run of equal colours copies the text before it instead of working out the index again.
      if (i > 0 && c == format.positionColours[i - 1]) {
        format.colourIndexTexts[i] = format.colourIndexTexts[i - 1];
        continue;
      }
      format.colourIndexTexts[i].clear();
      appendNumber(format.colourIndexTexts[i], colourIndex(format.colours, c));
    }
  }

  std::string& triangles = format.triangleText;
  triangles.clear();
  // One unit of the last printed decimal: 0.001 for a precision of 3.
  const double quantum = std::pow(10.0, -precision);
  bool flat = false;
  for (const MeshTriangle& t : shell.triangles) {
    const Vector3& a = shell.positions[t.position[0]];
    const Vector3& b = shell.positions[t.position[1]];
    const Vector3& c = shell.positions[t.position[2]];
    // A flat triangle is still written, so the shell stays closed; the flag only reports it. After
    // the first one found, the test is skipped.
    if (!flat && printsFlat(a, b, c, precision, quantum)) flat = true;
    triangles += "<triangle v1=\"";
    triangles += format.indexTexts[t.position[0]];
    triangles += "\" v2=\"";
    triangles += format.indexTexts[t.position[1]];
    triangles += "\" v3=\"";
    triangles += format.indexTexts[t.position[2]];
    if (coloured) {
      const ColourBytes c0 = format.positionColours[t.position[0]];
      const ColourBytes c1 = format.positionColours[t.position[1]];
      const ColourBytes c2 = format.positionColours[t.position[2]];
      triangles += "\" pid=\"1\" p1=\"";
      triangles += format.colourIndexTexts[t.position[0]];
      // p1 alone colours the whole triangle. Corners with indices 5, 5, 5 give only p1, while 5,
      // 5, 7 give all three.
      if (c1 != c0 || c2 != c0) {
        triangles += "\" p2=\"";
        triangles += format.colourIndexTexts[t.position[1]];
        triangles += "\" p3=\"";
        triangles += format.colourIndexTexts[t.position[2]];
      }
      // The painting takes the colour of two corners alike, else the first's.
      triangles += "\" slic3rpe:mmu_segmentation=\"";
      // One comparison is enough: if the second and third corners differ, any matching pair
      // includes the first. Corners A, B, B paint B; A, B, A and A, A, B paint A.
      triangles += filamentPaintCode(nearestFilament(format.colours, c1 == c2 ? c1 : c0));
    }
    triangles += "\"/>\n";
  }

  // Moved on only now, since the index texts above were made from the old value.
  format.objectVertices += count;
  appendToModel(format, out, vertices);
  format.model.sideText += triangles;
  passOnIfFull(format.model, out, PieceDestination::SideStore);
  return flat;
}

bool writeSolidChunk(ThreeMfFormat& format, SceneText& out, const RunOptions& options,
                     const SolidChunk& chunk) {
  const bool coloured = format.coloured && !chunk.colours.empty();
  if (!format.counted) {
    if (coloured)
      for (const DotColour& c : chunk.colours) markColour(format.colours, bytesOf(c));
    return false;
  }
  const int precision = options.precision;
  std::string& vertices = format.shellText;
  vertices.clear();
  // Positions from fresh on are not written again, though triangles may still name them through
  // their numbers in the object.
  for (std::size_t i = 0; i < chunk.fresh; ++i) {
    const Vector3& p = chunk.positions[i];
    appendVertex(vertices, precision, p);
  }
  std::string& triangles = format.triangleText;
  triangles.clear();
  const double quantum = std::pow(10.0, -precision);
  bool flat = false;
  for (const auto& t : chunk.triangles) {
    if (!flat && printsFlat(chunk.positions[t[0]], chunk.positions[t[1]], chunk.positions[t[2]],
                            precision, quantum))
      flat = true;
    // Each piece closes the value before it, so the v3 value stays open until the colour
    // attributes or the end of the element.
    const char* names[3] = {"<triangle v1=\"", "\" v2=\"", "\" v3=\""};
    for (int c = 0; c < 3; ++c) {
      triangles += names[c];
      appendNumber(triangles, chunk.number[t[c]]);
    }
    if (coloured) {
      const ColourBytes c0 = bytesOf(chunk.colours[t[0]]);
      const ColourBytes c1 = bytesOf(chunk.colours[t[1]]);
      const ColourBytes c2 = bytesOf(chunk.colours[t[2]]);
      triangles += "\" pid=\"1\" p1=\"";
      appendNumber(triangles, colourIndex(format.colours, c0));
      if (c1 != c0 || c2 != c0) {
        triangles += "\" p2=\"";
        appendNumber(triangles, colourIndex(format.colours, c1));
        triangles += "\" p3=\"";
        appendNumber(triangles, colourIndex(format.colours, c2));
      }
      triangles += "\" slic3rpe:mmu_segmentation=\"";
      triangles += filamentPaintCode(nearestFilament(format.colours, c1 == c2 ? c1 : c0));
    }
    triangles += "\"/>\n";
  }
  format.objectVertices += chunk.fresh;
  appendToModel(format, out, vertices);
  format.model.sideText += triangles;
  passOnIfFull(format.model, out, PieceDestination::SideStore);
  return flat;
}

void endMeshStrand(ThreeMfFormat& format, SceneText& out, const RunOptions&,
                   const MeshStrand& strand, const BoundsBox&) {
  // The closing tags belong to an object that startMeshStrand opened; for a strand with nothing
  // drawn they would break the XML.
  if (!format.counted || !strand.drawn) return;
  format.model.sideText += "</triangles>\n</mesh>\n</object>\n";
  // Has to happen before the next object's opening is added, or these triangles would end up
  // behind it.
  joinSideStore(format.model, out);
}

void endMesh(ThreeMfFormat& format, SceneText& out, const RunOptions&, const BoundsBox&) {
  if (!format.counted) return;
  appendToModel(format, out, "</resources>\n<build>\n");
  std::string items;
  // Object ids were given without gaps, so the count alone restores them: three objects are items
  // 2, 3 and 4. An object without an item would not be printed.
  for (std::uint64_t k = 0; k < format.objects; ++k) {
    items += "<item objectid=\"";
    appendNumber(items, firstObjectId + k);
    items += "\"/>\n";
    if (items.size() >= deflatePieceSize) {
      appendToModel(format, out, items);
      items.clear();
    }
  }
  items += "</build>\n</model>\n";
  appendToModel(format, out, items);
  // The order matters: the checksum and both sizes are final only once the stream is finished, the
  // model's header is patched with them, and the central directory repeats them.
  finishDeflateStream(format.model, out);
  endStreamedEntry(format.zip, out, format.model.crc, format.model.textSize,
                   format.model.packedSize);
  finishZipPackage(format.zip, out);
}

}  // namespace zelk
