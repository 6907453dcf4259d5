/*
 * Builds POV-Ray scene texts and runs povray on scene files side by side. One camera text, worked
 * out from the dots, can go into both the scene around an include and the reference scene, and
 * both declare the same flat texture, so their pictures can be compared pixel by pixel. The scene
 * files must be in the folder before the renders start; each render leaves its picture and a log
 * there.
 */
#include "render/render_scene.h"

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <limits>

#include "support/program_run.h"

namespace zelk::testing {

namespace {

// Seventeen significant digits are enough for a double to be read back unchanged.
std::string number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::string vectorText(double x, double y, double z) {
  std::string text = "<";  // built by appends: g++ 12 warns falsely on "<" + ...
  text += number(x);
  text += ", ";
  text += number(y);
  text += ", ";
  text += number(z);
  text += '>';
  return text;
}

// A quote inside the text closes the quoted part, adds an escaped quote and opens it again: it's
// becomes 'it'\''s'.
std::string quotedForShell(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

struct Direction {
  double x, y, z;
};

double dotProduct(Direction a, Direction b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Direction cross(Direction a, Direction b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The vector must not be of length zero, which would divide by zero.
Direction unit(Direction a) {
  double length = std::sqrt(dotProduct(a, a));
  return {a.x / length, a.y / length, a.z / length};
}

// Ambient 1 with diffuse 0 shows full white without a light source, and the scene texts here add
// none.
const std::string silhouetteTextureDeclaration =
    "#declare " + silhouetteTexture +
    " = texture { pigment { color rgb 1 } finish { ambient 1 diffuse 0 } }\n";

}  // namespace

// Frames the box around all spheres, looking at its centre. At least one dot is needed: without
// any, the distance stays 0 and the location falls on the point looked at.
std::string cameraText(const CameraView& view, const StrandList& dots) {
  constexpr double huge = std::numeric_limits<double>::max();
  double low[3] = {huge, huge, huge}, high[3] = {-huge, -huge, -huge};
  for (const auto& strand : dots) {
    for (const RenderDot& dot : strand) {
      const double centre[3] = {dot.x, dot.y, dot.z};
      for (int axis = 0; axis < 3; ++axis) {
        low[axis] = std::min(low[axis], centre[axis] - dot.radius);
        high[axis] = std::max(high[axis], centre[axis] + dot.radius);
      }
    }
  }
  const Direction centre = {(low[0] + high[0]) / 2, (low[1] + high[1]) / 2, (low[2] + high[2]) / 2};
  // The camera's own axes: toward the camera, across (level) and up.
  const Direction toward = unit({view.fromX, view.fromY, view.fromZ});
  // A view straight along y would make this product zero, so the view direction must not be
  // vertical. From (0, 0, -1) it gives (-1, 0, 0), and up becomes (0, 1, 0); the sign of across
  // does not matter, as only absolute offsets along it are used.
  const Direction across = unit(cross({0, 1, 0}, toward));
  const Direction up = cross(toward, across);
  const double aspect = static_cast<double>(pictureWidth) / pictureHeight;

  std::string text = "camera {\n";
  double distance = 0;
  if (view.orthographic) {
    // Just in front of the nearest sphere, with a window a little larger
    // than the spheres seen from there.
    double halfWidth = 0, halfHeight = 0;
    for (const auto& strand : dots) {
      for (const RenderDot& dot : strand) {
        const Direction offset = {dot.x - centre.x, dot.y - centre.y, dot.z - centre.z};
        halfWidth = std::max(halfWidth, std::fabs(dotProduct(offset, across)) + dot.radius);
        halfHeight = std::max(halfHeight, std::fabs(dotProduct(offset, up)) + dot.radius);
        distance = std::max(distance, dotProduct(offset, toward) + dot.radius + 1);
      }
    }
    // The window is a full height with 8% to spare; a half width is divided by the aspect to
    // compare it with a half height. At an aspect of 4/3, halves of 4 across and 2 up give max(2,
    // 3) = 3, so 6.48 high and 8.64 wide.
    const double window = 2 * 1.08 * std::max(halfHeight, halfWidth / aspect);
    text += "  orthographic\n  right x * " + number(window * aspect) + "\n  up y * " +
            number(window) + "\n";
  } else {
    // Far enough back that every sphere, widened a little for its own
    // apparent size, lies inside both halves of a 40 degree lens's field.
    const double pi = std::acos(-1.0);
    const double horizontalAngle = 40;
    const double tanAcross = std::tan(horizontalAngle / 2 * pi / 180);
    const double tanUp = tanAcross / aspect;
    for (const auto& strand : dots) {
      for (const RenderDot& dot : strand) {
        const Direction offset = {dot.x - centre.x, dot.y - centre.y, dot.z - centre.z};
        const double depth = dotProduct(offset, toward);
        const double reach = 1.2 * dot.radius;
        // A sphere nearer the camera by depth needs that much more distance. For a dot of radius 1
        // at the centre, the width asks for 1.2 / 0.364, about 3.3.
        distance =
            std::max(distance, depth + (std::fabs(dotProduct(offset, across)) + reach) / tanAcross);
        distance = std::max(distance, depth + (std::fabs(dotProduct(offset, up)) + reach) / tanUp);
      }
    }
    distance *= 1.05;
    text += "  right x * " + number(aspect) + "\n  up y\n  angle " + number(horizontalAngle) + "\n";
  }
  text += "  location " +
          vectorText(centre.x + toward.x * distance, centre.y + toward.y * distance,
                     centre.z + toward.z * distance) +
          "\n  look_at " + vectorText(centre.x, centre.y, centre.z) + "\n}\n";
  return text;
}

// The text before the include comes after the texture declaration, so it may use that texture.
// With the older syntax only the include is read as version 1.0; the camera and the object are
// read as 3.7 again.
std::string includedSceneText(const std::string& includeName, const std::string& objectName,
                              const std::string& camera, bool olderSyntax,
                              const std::string& beforeInclude) {
  const std::string include = "#include \"" + includeName + "\"\n";
  return "#version 3.7;\n" + silhouetteTextureDeclaration + beforeInclude +
         (olderSyntax ? "#version 1.0;\n" + include + "#version 3.7;\n" : include) +
         "global_settings { assumed_gamma 1.0 }\n" + camera + "object { " + objectName + " }\n";
}

// The transform stands inside the union, so it moves or scales all the shapes together.
std::string referenceSceneText(const std::vector<ReferenceShape>& shapes,
                               const std::string& camera, const std::string& transform) {
  return "#version 3.7;\n" + silhouetteTextureDeclaration +
         "global_settings { assumed_gamma 1.0 }\n" + camera + "union {\n" +
         referenceShapesText(shapes) + (transform.empty() ? "" : "  " + transform + "\n") +
         "  texture { " + silhouetteTexture + " }\n}\n";
}

bool povRayAvailable() { return std::system("command -v povray >/dev/null 2>&1") == 0; }

std::vector<RenderOutcome> renderAll(const std::filesystem::path& folder,
                                     const std::vector<RenderJob>& jobs, PictureSize size) {
  std::vector<std::future<int>> running;
  for (const RenderJob& job : jobs) {
    // The log takes both output streams and is named after the picture, so jobs need distinct
    // picture names. Input comes from /dev/null, so povray cannot wait for a key. If cd fails,
    // povray is not started and the status is not 0.
    std::string command = "cd " + quotedForShell(folder.string()) + " && povray +I" +
                          quotedForShell(job.sceneFile) + " +O" + quotedForShell(job.pictureFile) +
                          " +W" + std::to_string(size.width) + " +H" +
                          std::to_string(size.height) + " +WT2 -A -D +FP -V </dev/null >" +
                          quotedForShell(job.pictureFile + ".log") + " 2>&1";
    // Without the async policy a job could be put off until get(), and the renders would run one
    // after another.
    running.push_back(
        std::async(std::launch::async, [command] { return std::system(command.c_str()); }));
  }
  std::vector<RenderOutcome> outcomes;
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    // Waiting comes before reading the log, which is complete only once the command has ended.
    // Going in job order keeps outcomes[i] with jobs[i].
    int status = running[i].get();
    RenderOutcome outcome;
    // A command that did not exit normally, or could not be started, gives -1.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.messages = readFile(folder / (jobs[i].pictureFile + ".log"));
    outcomes.push_back(outcome);
  }
  return outcomes;
}

}  // namespace zelk::testing
