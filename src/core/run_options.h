#pragma once

#include <string>

namespace zelk {

/// The scene language written: POV-Ray 1.0 (the default), Vivid, PolyRay,
/// POV-Ray 3.7, and the meshes: Wavefront OBJ, binary STL, binary glTF,
/// binary PLY and the 3MF package.
enum class OutputDialect {
  PovRay = 0,
  Vivid = 1,
  PolyRay = 2,
  PovRay37 = 3,
  WavefrontObj = 4,
  BinaryStl = 5,
  BinaryGltf = 6,
  BinaryPly = 7,
  ThreeMf = 8,
};

/// The language of a run without a language option.
inline constexpr OutputDialect defaultDialect = OutputDialect::PovRay;

/// True for the mesh languages, the ones that /u can build solids in. The
/// switch names every language, so that one added and not here is a
/// compile warning (an error in CI).
inline bool isMeshDialect(OutputDialect dialect) {
  switch (dialect) {
    case OutputDialect::PovRay:
    case OutputDialect::Vivid:
    case OutputDialect::PolyRay:
    case OutputDialect::PovRay37: return false;
    case OutputDialect::WavefrontObj:
    case OutputDialect::BinaryStl:
    case OutputDialect::BinaryGltf:
    case OutputDialect::BinaryPly:
    case OutputDialect::ThreeMf: return true;
  }
  return false;
}

/// The settings of one run, filled from the command line and read-only
/// afterwards. The defaults are those of a run without options.
struct RunOptions {
  std::string inputName = "ZELK.ZLK";
  std::string outputName = "ZELK.POV";
  std::string objectName = "YourThing";
  std::string textureName = "ZELK_Texture";
  int precision = 6;            ///< decimal places of every number written, 0 to 9
  double fudgePercent = 0.0;    ///< enlargement of the bounding volumes, never negative
  OutputDialect dialect = defaultDialect;
  bool mergeObjects = false;          ///< /pm: POV-Ray 3.7 merge instead of union
  long long meshResolution = 24;      ///< /r: segments around every circle of a mesh
  /// /a#: the largest distance a mesh's chords may stray from their true
  /// circles, in the file's units; each shell then takes the fewest segments
  /// (at most /r) that keep to it. 0: every shell has /r segments.
  double meshTolerance = 0.0;
  bool gltfInstances = false;         ///< /gi: glTF spheres and cylinders as instances
  bool gltfCompressed = false;        ///< /gz: glTF meshopt-compressed and quantised
  bool useSpherePrimitives = false;   ///< /s
  bool closeLoop = false;             ///< /c
  bool smoothTubes = false;           ///< /k: a spline through the dots of every chain
  /// /k#: how far the sampled tube may stray from the spline, in the file's
  /// units; 0 for 1 % of the spline's radius where it is measured.
  double splineTolerance = 0.0;
  bool multipleComposites = false;    ///< /m
  bool noDeclarations = false;        ///< /d
  bool boundingSummary = false;       ///< /b
  bool sphereBounds = false;          ///< /bs
  bool cylindersOnly = false;         ///< /c1
  bool spheresOnly = false;           ///< /so
  bool connectorsOnly = false;        ///< /co
  bool preTextureTransforms = false;  ///< /sc
  bool quiet = false;                 ///< /^ (and /q)
  bool hidesProgress = false;         ///< /q: no spinner either, only warnings and errors
  bool swcInput = false;              ///< /swc: read the input as SWC, whatever its name
  bool solid = false;                 ///< /u: one watertight solid per object
  double voxelSize = 0;               ///< /u<size>: the solid's voxel size; 0 chooses it
};

}  // namespace zelk
