#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "render/reference_shapes.h"

namespace zelk::testing {

/// Size of every rendered picture; small, since only silhouettes are compared.
constexpr int pictureWidth = 200;
constexpr int pictureHeight = 150;

/// Name of the flat white texture that both scenes give their objects.
inline const std::string silhouetteTexture = "RenderWhite";

/// A way of looking at the dots: from which direction, and with which lens.
struct CameraView {
  std::string name;
  bool orthographic = false;
  double fromX = 0;  ///< direction from the dots' centre toward the camera
  double fromY = 0;
  double fromZ = 0;
};

/// A POV-Ray 3.7 camera that frames all of `dots` (centres and radii) from `view`.
std::string cameraText(const CameraView& view, const StrandList& dots);

/// The scene around the program's include file: declares the white texture,
/// reads `includeName` (inside #version 1.0 wrapping when `olderSyntax`, as
/// the POV-Ray 1.0 language needs) and shows `objectName` under the camera.
/// `beforeInclude` is declared just before the include.
std::string includedSceneText(const std::string& includeName, const std::string& objectName,
                              const std::string& camera, bool olderSyntax = true,
                              const std::string& beforeInclude = "");

/// The scene of the same dots in POV-Ray's own primitives, under the camera,
/// the union moved by `transform` (POV-Ray's own words, such as "scale x").
std::string referenceSceneText(const std::vector<ReferenceShape>& shapes,
                               const std::string& camera, const std::string& transform = "");

/// One picture to render: a scene file and the PPM to write, both in the folder.
struct RenderJob {
  std::string sceneFile;
  std::string pictureFile;
};

/// What one POV-Ray run gave.
struct RenderOutcome {
  int status = -1;
  std::string messages;  ///< everything POV-Ray printed
};

/// True when a `povray` program is on the PATH.
bool povRayAvailable();

/// The size of the pictures of a render: the silhouettes' by default. A test
/// that only reads POV-Ray's messages asks for a tiny picture, since POV-Ray
/// traces its rays on every core.
struct PictureSize {
  int width = pictureWidth;
  int height = pictureHeight;
};

/// Renders every job under POV-Ray at once, all in `folder`: one POV-Ray run
/// spends most of its time waiting, so running them side by side saves time.
/// Each run traces on two threads, not one a core: ctest runs many tests at
/// once, and these small pictures need no more.
std::vector<RenderOutcome> renderAll(const std::filesystem::path& folder,
                                     const std::vector<RenderJob>& jobs, PictureSize size = {});

}  // namespace zelk::testing
