// /gz decoded by meshoptimizer's own decoder gives /g's mesh back: every
// triangle's corners at exactly /g's float32 positions (so well within
// 1/10,000 of any radius), in /g's order of triangles, the normals within an int8 step
// and the colours within a byte; a long strand cut into records of bounded
// size, each with valid views into the BIN chunk and the lengths of the
// header patched to the file's.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <vector>

#if ZELK_TEST_MESHOPT
#include <meshoptimizer.h>
#endif

#include "mesh_formats/binary_gltf.h"
#include "mesh_formats/meshopt_codec.h"
#include "support/indexed_mesh_files.h"
#include "support/mesh_writer_driver.h"
#include "support/program_run.h"

namespace zelk {
namespace {

struct Corner {
  std::array<float, 3> position, normal, colour;
};

/// Every triangle corner of every node of /g's file, in order.
std::vector<Corner> cornersOfPlain(const std::string& bytes) {
  const testing::GlbFile file = testing::readGlb(bytes);
  EXPECT_EQ(file.problem, "");
  std::vector<Corner> corners;
  for (const testing::IndexedMesh& mesh : file.meshes)
    for (const std::uint32_t i : mesh.indices)
      corners.push_back({mesh.positions[i], mesh.normals[i],
                         mesh.colours.empty() ? std::array<float, 3>{} : mesh.colours[i]});
  return corners;
}

#if ZELK_TEST_MESHOPT
/// The same from /gz's file, each record's views decoded.
std::vector<Corner> cornersOfCompressed(const std::string& bytes, std::size_t& records) {
  const testing::GlbFile file = testing::readGlb(bytes);  // the chunks and the JSON
  EXPECT_EQ(file.length, bytes.size());
  std::vector<Corner> corners;
  records = 0;
  const testing::JsonValue& json = file.json;
  for (const testing::JsonValue& node : json["nodes"].items) {
    if (node.has("extensions")) continue;  // copies (/gi)
    ++records;
    const testing::JsonValue& primitive =
        json["meshes"][static_cast<std::size_t>(node["mesh"].number)]["primitives"][0];
    auto decode = [&](std::size_t accessorIndex, std::size_t& count, std::size_t& stride) {
      const testing::JsonValue& accessor = json["accessors"][accessorIndex];
      const testing::JsonValue& view = json["bufferViews"][static_cast<std::size_t>(accessor["bufferView"].number)];
      const testing::JsonValue& meshopt = view["extensions"]["EXT_meshopt_compression"];
      count = static_cast<std::size_t>(meshopt["count"].number);
      stride = static_cast<std::size_t>(meshopt["byteStride"].number);
      const std::size_t at = static_cast<std::size_t>(meshopt["byteOffset"].number);
      const std::size_t length = static_cast<std::size_t>(meshopt["byteLength"].number);
      EXPECT_LE(at + length, file.bin.size());
      std::vector<unsigned char> out(count * stride);
      const auto* source = reinterpret_cast<const unsigned char*>(file.bin.data() + at);
      const int status =
          meshopt["mode"].text == "TRIANGLES"
              ? meshopt_decodeIndexBuffer(out.data(), count, stride, source, length)
              : meshopt_decodeVertexBuffer(out.data(), count, stride, source, length);
      EXPECT_EQ(status, 0) << meshopt["mode"].text;
      return out;
    };
    std::size_t indexCount = 0, vertexCount = 0, stride = 0, indexStride = 0;
    const std::vector<unsigned char> indices =
        decode(static_cast<std::size_t>(primitive["indices"].number), indexCount, indexStride);
    const std::vector<unsigned char> vertices = decode(
        static_cast<std::size_t>(primitive["attributes"]["POSITION"].number), vertexCount, stride);
    EXPECT_EQ(json["accessors"][static_cast<std::size_t>(primitive["attributes"]["NORMAL"].number)]["componentType"].number, 5120);
    EXPECT_LE(vertexCount, gltfRecordVertices + 1000);
    for (std::size_t c = 0; c < indexCount; ++c) {
      std::uint32_t index;
      std::memcpy(&index, indices.data() + 4 * c, 4);
      Corner corner{};
      const unsigned char* v = vertices.data() + index * stride;
      std::memcpy(corner.position.data(), v, 12);
      for (int k = 0; k < 3; ++k) corner.normal[k] = static_cast<float>(static_cast<signed char>(v[12 + k])) / 127.0f;
      if (stride == 20)
        for (int k = 0; k < 3; ++k) corner.colour[k] = static_cast<float>(v[16 + k]) / 255.0f;
      corners.push_back(corner);
    }
  }
  return corners;
}
#endif

TEST(GltfCompressed, DecodedItIsTheMeshOfSlashGInRecordsOfBoundedSize) {
  if (!meshoptAvailable()) GTEST_SKIP() << "meshoptimizer is not installed (libmeshoptimizer-dev)";
#if ZELK_TEST_MESHOPT
  // One strand of 200 dots (about 77,000 vertices: two records), a short
  // coloured one with a cone to a point.
  std::vector<DotPoint> walk;
  for (int i = 0; i < 200; ++i) walk.push_back(DotPoint{0.8 * i, std::sin(0.3 * i), 0, 0.3 + 0.1 * (i / 4 % 3)});
  const std::vector<std::vector<DotPoint>> strands = {
      walk,
      {testing::colouredDot(0, 5, 0, 1, {1, 0, 0}), testing::colouredDot(2, 5, 0, 0.5, {0, 0.5, 1}),
       testing::colouredDot(4, 5, 0, 0, {1, 1, 0})}};
  RunOptions options;
  const std::vector<Corner> plain = cornersOfPlain(testing::writeDirectly<BinaryGltfScene>(options, strands));
  options.gltfCompressed = true;
  std::size_t records = 0;
  const std::string file = testing::writeDirectly<BinaryGltfScene>(options, strands);
  const std::vector<Corner> compressed = cornersOfCompressed(file, records);
  // Khronos's validator, where it is installed, finds no error or warning.
  const std::filesystem::path web = std::filesystem::path(ZELK_SOURCE_DIR) / "tests" / "web";
  if (std::system("command -v node >/dev/null 2>&1") == 0 &&
      std::filesystem::exists(web / "node_modules" / "gltf-validator")) {
    testing::TempFolder folder;
    testing::writeFile(folder / "records.glb", file);
    const testing::ProgramRun check =
        testing::runProgram("node", folder.path, {(web / "validate_glb.js").string(), "records.glb"});
    EXPECT_EQ(check.status, 0) << check.console;
  }
  EXPECT_EQ(records, 3u);
  ASSERT_EQ(compressed.size(), plain.size());
  // meshopt's index codec may start a triangle at another of its corners
  // (the same triangle, turning the same way).
  for (std::size_t t = 0; t < plain.size(); t += 3) {
    int turn = 0;
    while (turn < 3 && compressed[t + static_cast<std::size_t>(turn)].position != plain[t].position) ++turn;
    ASSERT_LT(turn, 3) << "triangle " << t / 3;
    for (std::size_t k = 0; k < 3; ++k) {
      const Corner& ours = compressed[t + (k + static_cast<std::size_t>(turn)) % 3];
      const Corner& theirs = plain[t + k];
      ASSERT_EQ(ours.position, theirs.position) << "triangle " << t / 3;
      for (int a = 0; a < 3; ++a) {
        ASSERT_NEAR(ours.normal[a], theirs.normal[a], 0.5 / 127 + 1e-6) << "triangle " << t / 3;
        ASSERT_NEAR(ours.colour[a], theirs.colour[a], 0.5 / 255 + 1e-6) << "triangle " << t / 3;
      }
    }
  }
#endif
}

}  // namespace
}  // namespace zelk
