#include "mesh/solid_builder.h"

#include <dlfcn.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/run_error.h"

namespace zelk {

namespace {

using BuildSolidEntry = void (*)(const SolidPieceStore&, const SolidSettings&,
                                 const std::function<void(const SolidChunk&)>&,
                                 const std::function<void(double)>&);

/// Where the build made the mesher's module; none in a build without it
/// (the fuzzers compile the sources alone).
#if defined(ZELK_SOLID_MODULE)
constexpr std::string_view builtModulePath = ZELK_SOLID_MODULE;
#else
constexpr std::string_view builtModulePath;
#endif

/// The folder of the running program.
std::string programFolder() {
  std::vector<char> path(4096);
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (length <= 0) return ".";
  std::string text(path.data(), static_cast<std::size_t>(length));
  const std::size_t slash = text.rfind('/');
  return slash == std::string::npos ? "." : text.substr(0, slash);
}

/// The mesher lives in a module of its own, loaded at the first solid:
/// OpenVDB and its libraries cost some 30 MB of memory at load, which no
/// run without /u should pay. Found beside the program, in its library
/// folder once installed, or where the build made it.
BuildSolidEntry loadMesher() {
  static BuildSolidEntry entry = [] () -> BuildSolidEntry {
    const std::string folder = programFolder();
    for (const std::string& path : {folder + "/libzelk_solid.so", folder + "/../lib/zelk/libzelk_solid.so",
                                    std::string(builtModulePath)}) {
      if (path.empty()) continue;
      void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (module == nullptr) continue;
      if (void* symbol = dlsym(module, "zelkBuildSolidInModule"))
        return reinterpret_cast<BuildSolidEntry>(symbol);
    }
    return nullptr;
  }();
  return entry;
}

}  // namespace

void buildSolid(const SolidPieceStore& store, const SolidSettings& settings,
                const std::function<void(const SolidChunk&)>& take,
                const std::function<void(double)>& progress) {
  if (store.count == 0) return;
  BuildSolidEntry entry = solidMeshesBuilt ? loadMesher() : nullptr;
  if (entry == nullptr) throw RunError{std::string(solidMeshesMissingText)};
  entry(store, settings, take, progress);
}

}  // namespace zelk
