#include "app/option_checks.h"

#include <string_view>

#include "core/run_error.h"
#include "mesh/solid_builder.h"
#include "mesh_formats/meshopt_codec.h"

namespace zelk {

namespace {

/// True when `name` holds a byte below 0x20 (the tab included) or 0x7F: a
/// name written into the scene with one would break its line (a line feed in
/// an OBJ group name starts a line of its own, which a reader takes as data).
bool holdsControlCharacter(std::string_view name) {
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return true;
  }
  return false;
}

}  // namespace

void checkRunOptions(const RunOptions& options, const ValueFaults& faults) {
  // The order is the order of the messages; each option's check has its
  // place in it.
  if (options.closeLoop && options.multipleComposites)
    throw RunError{"\nZELK ERR: /m and /c parameters cannot be combined\n"};
  if (options.connectorsOnly && options.spheresOnly)
    throw RunError{"\nZELK ERR: /so and /co parameters cannot be combined\n"};
  if (options.meshResolution < 3 || options.meshResolution > 1000)
    throw RunError{"\nZELK ERR: mesh resolution must be 3 to 1000\n"};
  // The values that must be positive decimals (readPositiveDecimal), each
  // in its place, with what /gz needs among them.
  if (faults.meshTolerance)
    throw RunError{"\nZELK ERR: the mesh tolerance of /a must be a positive number\n"};
  if (faults.voxelSize)
    throw RunError{"\nZELK ERR: the voxel size of /u must be a positive number\n"};
  if (options.gltfCompressed && options.dialect == OutputDialect::BinaryGltf && !meshoptAvailable())
    throw RunError{
        "\nZELK ERR: /gz needs meshoptimizer, which this build lacks (libmeshoptimizer-dev)\n"};
  if (faults.splineTolerance)
    throw RunError{"\nZELK ERR: the spline tolerance of /k must be a positive number\n"};
  // Solids, then the names written into the scene.
  if (options.solid && !isMeshDialect(options.dialect))
    throw RunError{"\nZELK ERR: solid meshes (/u) need a mesh language: /w, /l, /g or /y\n"};
  // A solid has no spheres or connectors to share as copies, and its indices
  // reach back over the whole solid, so that compressing it would hold it
  // whole in memory.
  if (options.solid && options.dialect == OutputDialect::BinaryGltf && options.gltfInstances)
    throw RunError{"\nZELK ERR: /u and /gi cannot be combined: a solid has no spheres to share\n"};
  if (options.solid && options.dialect == OutputDialect::BinaryGltf && options.gltfCompressed)
    throw RunError{
        "\nZELK ERR: /u and /gz cannot be combined: solids are written uncompressed (/g)\n"};
  if (options.solid && !solidMeshesBuilt) throw RunError{std::string(solidMeshesMissingText)};
  if (holdsControlCharacter(options.objectName))
    throw RunError{"\nZELK ERR: the object name (/n) cannot hold control characters\n"};
  if (holdsControlCharacter(options.textureName))
    throw RunError{"\nZELK ERR: the texture name (/t) cannot hold control characters\n"};
}

}  // namespace zelk
