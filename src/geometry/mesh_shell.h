#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/dot_point.h"
#include "core/vector3.h"
#include "geometry/segment_geometry.h"
#include "geometry/tapered_shape.h"

namespace zelk {

/// One triangle of a shell: three corners, counter-clockwise seen from
/// outside, each with the index of its position and of its normal.
struct MeshTriangle {
  std::uint32_t position[3];
  std::uint32_t normal[3];
};

/// One closed shell (a sphere or a connector) as it is made, before it is
/// written. Reused from shell to shell, so that its storage depends on the
/// mesh resolution only, never on the number of dots.
struct MeshShell {
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;  ///< unit vectors, smooth across the shell's faces
  std::vector<MeshTriangle> triangles;
  /// A sphere's normals depend on the resolution only, the same for every
  /// dot of a run, so a format may write them once and reuse the text.
  bool sphere = false;
  /// For a sphere: its dot's centre and radius, position i being
  /// centre + radius * normals[i] per component in double, so that a
  /// format can bound how far float32 moves its triangles from the unit
  /// shell's (radius 0 where unknown).
  Vector3 centre{};
  double radius = 0;
  /// For a connector, per position: 0 where it belongs to the end at the
  /// connector's first dot, 1 at its second, so that colours run along it.
  std::vector<std::uint8_t> ends;
  /// Shells of one nonzero layout (shellLayoutOf) have the same numbers of
  /// positions and normals and the same triangles, spheres the same normals
  /// too, so that a format knows a shell's indexing again without comparing
  /// its triangles; 0 where unknown.
  std::uint32_t layout = 0;
  /// A straight connector's (a cylinder of its first dot's radius), which a
  /// format may write as a copy of one unit cylinder.
  bool straight = false;
};

/// The angles of a mesh resolution, computed once for a run: `segments`
/// around every circle, and the latitude bands of every sphere.
struct MeshResolution {
  int segments = 0;
  int sphereBands = 0;
  std::vector<double> longitudeCos, longitudeSin;  ///< at j * 2 pi / segments
  std::vector<double> bandCos, bandSin;            ///< at k * pi / sphereBands, k = 0..bands
  /// The angles of connector circles for each turn: a quarter, three
  /// quarters or half a step from their frame's first axis.
  std::vector<double> turnCos[3], turnSin[3];
};

/// The kinds of closed shell the mesh is made of: besides the resolution,
/// all that their numbers of positions, triangles and vertices depend on.
enum class ShellKind : std::uint8_t {
  Sphere,  ///< a dot's latitude-longitude sphere
  Capped,  ///< a cylinder or cone piece, a flat cap at each end
  Apex,    ///< a cone piece to a point at one end, capped at the other
};

/// The layout stamp (MeshShell::layout) of the shells of `kind` at
/// `segments` around, never 0; for a cone piece to a point, `apexLow` tells
/// which end the point is at.
inline std::uint32_t shellLayoutOf(ShellKind kind, int segments, bool apexLow = false) {
  return (static_cast<std::uint32_t>(segments) << 3) | (static_cast<std::uint32_t>(kind) << 1) |
         (apexLow ? 1u : 0u) | 0x80000000u;
}

/// How big a shell is, known before (or without) making it.
struct ShellSize {
  std::uint64_t positions = 0;
  std::uint64_t triangles = 0;
  /// The distinct pairs of position and normal among the triangles'
  /// corners: the vertices an indexed format (glTF, PLY) writes.
  std::uint64_t vertices = 0;
  ShellKind kind = ShellKind::Sphere;  ///< the shell's kind
  int segments = 0;                    ///< around its circles
  bool straight = false;               ///< a straight connector's (MeshShell::straight)
};

/// The segments around the circles of a shell of layout `layout` (nonzero).
inline int segmentsOfLayout(std::uint32_t layout) {
  return static_cast<int>((layout & 0x7FFFFFFFu) >> 3);
}

/// The size of every shell of `kind` at `resolution`: the one place that
/// knows it, so that a format that counts its shells ahead (to lay out its
/// file) need not make them. The shell makers' layout must match it, which
/// the geometry tests check for every kind and resolution.
ShellSize shellSizeOf(ShellKind kind, const MeshResolution& resolution);

/// The kind of the sphere of `dot`, or none for a radius of 0 or less,
/// which draws nothing.
std::optional<ShellKind> dotShellKind(const DotPoint& dot);

/// The kind of the straight connector's shell (makeStraightShell), or
/// none where it draws nothing.
std::optional<ShellKind> straightShellKind(const DotPoint& from, const DotPoint& to);

/// The kind of the tapered connector's shell (makeTaperedShell), or none
/// where it draws nothing.
std::optional<ShellKind> taperedShellKind(const DotPoint& from, const SegmentGeometry& geometry,
                                          const TaperedShape& shape);

/// The number of latitude bands of a sphere of `segments` around: about
/// half as many, always odd (no ring on the equator) and never exactly
/// half (no meridian edge as long as a chord of a great circle of
/// `segments` sides), at least 3.
int sphereBandsFor(int segments);

/// The tables for `segments` (3 or more) around every circle.
MeshResolution makeMeshResolution(int segments);

/// The closed sphere shell of `dot` (radius above 0), latitude-longitude
/// about the z axis: one vertex at each pole, fanned to the first ring,
/// `sphereBands - 1` rings of `segments` vertices, the normals radial.
void makeSphereShell(MeshShell& shell, const MeshResolution& resolution, const DotPoint& dot);

/// The straight connector: the cylinder from `from`'s centre to `to`'s,
/// of `from`'s radius, along the direction of `geometry`'s deltas and
/// length (its angles are not read: computeSegmentDeltas is enough). False (and an empty shell) where there is nothing
/// to draw: a radius of 0 or less, or ends that coincide.
/// `turn` (0 to 2, from nextConnectorTurn) sets where its circles' vertices
/// start, so that two connectors meeting at one dot never put vertices on
/// the same points.
bool makeStraightShell(MeshShell& shell, const MeshResolution& resolution, const DotPoint& from,
                       const DotPoint& to, const SegmentGeometry& geometry, int turn);

/// The tapered connector: the cone between the two circles where it touches
/// the spheres, as computeConeEnds places them; an end of radius 0 is an
/// apex. False (and an empty shell) where the ends coincide or are not
/// finite. `turn` as for makeStraightShell.
bool makeTaperedShell(MeshShell& shell, const MeshResolution& resolution, const DotPoint& from,
                      const SegmentGeometry& geometry, const TaperedShape& shape, int turn);

/// What the choice of connector turns remembers over a run.
struct ConnectorTurns {
  long long written = 0;  ///< connectors so far
  DotPoint firstStart;    ///< the dot the first connector starts from
  bool branch = false;    ///< the next connector starts at a junction
};

/// The turn of the next connector, from `from` to `to`: 0 and 1 in turn, so
/// that each differs from the one before, which meets it at its first dot;
/// 2 for a connector that ends where the first one starts and would have
/// the first one's turn (the closing connector of /c), and for a branch
/// (`turns.branch`), which meets at its junction both the connector into
/// it and the one written after that, of turns 0 and 1.
int nextConnectorTurn(ConnectorTurns& turns, const DotPoint& from, const DotPoint& to);

/// The fewest segments around a circle of `radius` whose chords keep within
/// `tolerance` of it, n = ceil(pi / acos(1 - tolerance / radius)), from 3 to
/// `most`; `most` where there is no tolerance (0) or the radius is not a
/// positive finite number.
int segmentsForTolerance(double radius, double tolerance, int most);

/// What a mesh language keeps to make its shells over a run: the tables of
/// its resolution, the shell being made (reused from shell to shell) and the
/// turns of the connectors so far.
struct MeshMaker {
  MeshResolution resolution;  ///< the tables of /r, the most segments of any shell
  /// /a: each shell's segments follow its radius (0: all have /r), and the
  /// tables of each count met so far, by count (at most /r of them).
  double tolerance = 0;
  std::vector<MeshResolution> resolutions;
  MeshShell sphere;      ///< the last sphere: its normals and triangles serve every dot
  MeshShell connector;   ///< the last connector
  const MeshShell* shell = nullptr;  ///< the shell made last
  ConnectorTurns turns;
};

/// Sets the maker up for `segments` around every circle, or, with a
/// `tolerance` above 0, for at most `segments` as each radius needs.
void startMeshMaker(MeshMaker& maker, int segments, double tolerance = 0);

/// The tables of the circles of a shell whose largest radius is `radius`; a
/// sphere's (`sphere`) keep its meridians within the tolerance too.
const MeshResolution& resolutionFor(MeshMaker& maker, double radius, bool sphere = false);

/// The largest radius of a shell, which sets its segments under /a: a
/// sphere's, a cylinder's (its first dot's), a cone piece's larger rim.
double straightShellRadius(const DotPoint& from);
double taperedShellRadius(const DotPoint& from, const SegmentGeometry& geometry,
                          const TaperedShape& shape);

/// Makes the sphere shell of `dot` (`maker.shell` then points to it); false
/// for a dot of radius 0 or less, which draws nothing. Every sphere of a run
/// has the same normals and triangles, so after the first only the
/// positions are made again, each from its normal as makeSphereShell does.
bool makeDotShell(MeshMaker& maker, const DotPoint& dot);

/// Makes the shell of the straight connector from `from` to `to`, turned
/// apart from its neighbours; false where there is nothing to draw.
bool makeStraightConnectorShell(MeshMaker& maker, const DotPoint& from, const DotPoint& to,
                                const SegmentGeometry& geometry);

/// Makes the shell of the tapered connector from `from` to `to`, turned
/// apart from its neighbours; false where there is nothing to draw.
bool makeTaperedConnectorShell(MeshMaker& maker, const DotPoint& from, const DotPoint& to,
                               const SegmentGeometry& geometry, const TaperedShape& shape);

}  // namespace zelk
