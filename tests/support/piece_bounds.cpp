#include "support/piece_bounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace zelk::testing {

namespace {

using Vector = std::array<double, 3>;

/// An axis-aligned box, the extent of a piece.
struct Extent {
  Vector low{HUGE_VAL, HUGE_VAL, HUGE_VAL};
  Vector high{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};

  void take(const Extent& other) {
    for (int i = 0; i < 3; ++i) {
      low[i] = std::min(low[i], other.low[i]);
      high[i] = std::max(high[i], other.high[i]);
    }
  }
};

/// The numbers of a line, in order, whatever brackets and commas lie
/// between them.
std::vector<double> numbersOf(std::string_view line) {
  std::string text(line);
  for (char& c : text) {
    if (c == '<' || c == '>' || c == '{' || c == '}' || c == ',') c = ' ';
  }
  std::vector<double> numbers;
  const char* at = text.c_str();
  for (;;) {
    while (*at == ' ' || *at == '\t') ++at;
    if (*at == '\0') break;
    char* end = nullptr;
    const double value = std::strtod(at, &end);
    if (end == at) {  // a word: skip it
      while (*at != '\0' && *at != ' ' && *at != '\t') ++at;
      continue;
    }
    numbers.push_back(value);
    at = end;
  }
  return numbers;
}

std::string_view stripped(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  line.remove_prefix(first);
  return line.substr(0, line.find_last_not_of(" \t\r") + 1);
}

/// Texts joined, built by appending (GCC 12 warns wrongly about a literal
/// added to a string, bug 105651).
std::string joined(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text += part;
  return text;
}

std::string describe(const Vector& v) {
  return joined({"<", std::to_string(v[0]), " ", std::to_string(v[1]), " ", std::to_string(v[2]), ">"});
}

/// A piece as its lines place it: a sphere, or the hull of two circles (a
/// cylinder or a piece of cone) around one axis.
struct Piece {
  enum class Kind { Unknown, Sphere, Connector } kind = Kind::Unknown;
  Vector centre{};      ///< sphere
  double radius = 1.0;  ///< sphere
  std::array<Vector, 2> ends{};  ///< connector: the two circles' centres
  std::array<double, 2> endRadii{};
  Vector axis{1.0, 0.0, 0.0};
  bool negative = false;  ///< a negative radius was written

  void startSphere(const Vector& c, double r) {
    kind = Kind::Sphere;
    centre = c;
    radius = r;
    negative = negative || r < 0;
  }
  void startConnector(double from, double to, double fromRadius, double toRadius) {
    kind = Kind::Connector;
    ends = {Vector{from, 0, 0}, Vector{to, 0, 0}};
    endRadii = {fromRadius, toRadius};
    axis = {1, 0, 0};
  }

  /// False for a scale no piece of this kind is ever given.
  bool scale(const Vector& s) {
    if (s[0] < 0 || s[1] < 0 || s[2] < 0) negative = true;
    if (kind == Kind::Sphere) {
      if (s[0] != s[1] || s[1] != s[2]) return false;
      for (double& c : centre) c *= s[0];
      radius *= s[0];
      return true;
    }
    // A connector is scaled along its axis before it is turned; its
    // circles keep their shape.
    if (kind != Kind::Connector || s[1] != s[2] || axis != Vector{1, 0, 0}) return false;
    for (Vector& end : ends) {
      for (int i = 0; i < 3; ++i) end[i] *= s[i];
    }
    for (double& r : endRadii) r *= s[1];
    return true;
  }

  void translate(const Vector& t) {
    for (int i = 0; i < 3; ++i) {
      centre[i] += t[i];
      ends[0][i] += t[i];
      ends[1][i] += t[i];
    }
  }

  /// Turns about x, then y, then z, by the angles in degrees.
  void rotate(const Vector& degrees) {
    const double toRadians = std::acos(-1.0) / 180.0;
    auto turn = [&](Vector& v) {
      for (int axisIndex = 0; axisIndex < 3; ++axisIndex) {
        const double a = degrees[axisIndex] * toRadians;
        const double c = std::cos(a), s = std::sin(a);
        const int p = (axisIndex + 1) % 3, q = (axisIndex + 2) % 3;
        // About x: y, z; about y: z, x; about z: x, y.
        const double vp = v[p], vq = v[q];
        v[p] = vp * c - vq * s;
        v[q] = vp * s + vq * c;
      }
    };
    turn(centre);
    turn(ends[0]);
    turn(ends[1]);
    turn(axis);
  }

  Extent extent() const {
    Extent e;
    if (kind == Kind::Sphere) {
      for (int i = 0; i < 3; ++i) {
        e.low[i] = centre[i] - std::fabs(radius);
        e.high[i] = centre[i] + std::fabs(radius);
      }
      return e;
    }
    const double length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    for (int end = 0; end < 2; ++end) {
      for (int i = 0; i < 3; ++i) {
        const double along = axis[i] / length;
        const double reach = std::fabs(endRadii[end]) * std::sqrt(std::max(0.0, 1 - along * along));
        e.low[i] = std::min(e.low[i], ends[end][i] - reach);
        e.high[i] = std::max(e.high[i], ends[end][i] + reach);
      }
    }
    return e;
  }

  std::string describe() const {
    if (kind == Kind::Sphere)
      return joined({"sphere ", testing::describe(centre), " ", std::to_string(radius)});
    return joined({"connector ", testing::describe(ends[0]), " ", std::to_string(endRadii[0]),
                   " to ", testing::describe(ends[1]), " ", std::to_string(endRadii[1])});
  }
};

/// A bounded_by shape: a box, or a sphere.
struct Bound {
  bool given = false;
  bool isBox = true;
  Extent box;
  Piece sphere;

  /// How far the extent reaches outside, 0 or less when inside.
  double overreach(const Extent& e) const {
    double worst = -HUGE_VAL;
    if (isBox) {
      for (int i = 0; i < 3; ++i)
        worst = std::max({worst, box.low[i] - e.low[i], e.high[i] - box.high[i]});
      return worst;
    }
    // The corners of the extent, each inside the sphere.
    for (int corner = 0; corner < 8; ++corner) {
      double sum = 0;
      for (int i = 0; i < 3; ++i) {
        const double d = ((corner >> i) & 1 ? e.high[i] : e.low[i]) - sphere.centre[i];
        sum += d * d;
      }
      worst = std::max(worst, std::sqrt(sum) - std::fabs(sphere.radius));
    }
    return worst;
  }
};

/// An open group (a composite, a union or an object): the pieces in it,
/// those of its inner groups included, and its bound once read.
struct Group {
  std::vector<Piece> pieces;
  Bound bound;
};

enum class Block { Group, Quadric, Clip, Bound };

}  // namespace

PieceCheck checkPiecesInsideBounds(std::string_view scene, double tolerance) {
  std::vector<Block> blocks;
  std::vector<Group> groups;
  Piece* piece = nullptr;  // the piece that the transforms place, in the innermost group
  Piece boundSphere;       // a quadric sphere being read as a bound
  std::vector<double> planes;
  bool inComment = false;
  bool started = false;
  bool negative = false;
  std::string finding;
  std::size_t lineNumber = 0;
  const std::size_t declaration = scene.rfind("\n#declare ");
  if (scene.empty()) return {};  // a file without dots writes nothing
  if (declaration == std::string_view::npos) return {"no object declared", false};

  auto inside = [&](Block b) { return std::find(blocks.begin(), blocks.end(), b) != blocks.end(); };
  auto fail = [&](std::string_view what) {
    if (finding.empty()) finding = joined({"line ", std::to_string(lineNumber), ": ", what});
  };
  auto openGroup = [&] {
    blocks.push_back(Block::Group);
    groups.emplace_back();
    piece = nullptr;
  };
  auto startPiece = [&]() -> Piece& {
    groups.back().pieces.emplace_back();
    piece = &groups.back().pieces.back();
    return *piece;
  };

  for (std::size_t begin = 0; begin < scene.size() && finding.empty();) {
    std::size_t end = scene.find('\n', begin);
    if (end == std::string_view::npos) end = scene.size();
    const std::size_t lineStart = begin;
    const std::string_view line = stripped(scene.substr(begin, end - begin));
    begin = end + 1;
    ++lineNumber;
    if (!started) {
      // The object is declared last, after the prelude's declarations: its
      // first group opens on the line of its name or on the next.
      started = lineStart == declaration + 1;
      if (started && line.ends_with("composite {")) openGroup();
      continue;
    }
    if (inComment) {
      inComment = !line.ends_with("*/");
      continue;
    }
    if (line.starts_with("/*")) {
      inComment = !line.ends_with("*/");
      continue;
    }
    if (line.empty() || line.starts_with("texture {")) continue;
    // The placeholders of /sc stand for the user's own transforms.
    if (line.find("transx") != std::string_view::npos ||
        line.find("scalex") != std::string_view::npos)
      continue;
    const std::vector<double> numbers = numbersOf(line);
    const bool inBound = inside(Block::Bound);
    auto vector = [&]() -> Vector {
      if (numbers.size() != 3) fail(joined({"three numbers expected: ", line}));
      return numbers.size() == 3 ? Vector{numbers[0], numbers[1], numbers[2]} : Vector{};
    };
    // What a transform places: the bound's sphere, or the piece.
    auto placed = [&]() -> Piece* { return inBound ? &boundSphere : piece; };

    if (line == "composite {" || line == "object {" || line == "union {") {
      if (inBound) fail("a group in a bound");
      openGroup();
    } else if (line == "quadric {") {
      blocks.push_back(Block::Quadric);
    } else if (line == "clipped_by {") {
      blocks.push_back(Block::Clip);
      planes.clear();
    } else if (line == "bounded_by {") {
      blocks.push_back(Block::Bound);
    } else if (line == "Dot") {
      if (inBound) boundSphere = Piece{}, boundSphere.startSphere({0, 0, 0}, 1);
      else startPiece().startSphere({0, 0, 0}, 1);
    } else if (line == "Connector_1") {
      startPiece().startConnector(0, 1, 1, 1);
    } else if (line == "quadric { Connector_2 }") {
      startPiece().kind = Piece::Kind::Connector;  // its circles come with the clipping planes
    } else if (line.starts_with("plane {")) {
      // The cone x^2 = y^2 + z^2, cut by the planes x = p: circles of radius p.
      if (numbers.size() != 4 || numbers[0] != 1 || numbers[1] != 0 || numbers[2] != 0 || !piece)
        fail(joined({"unexpected plane: ", line}));
      else
        planes.push_back(numbers[3]);
      if (planes.size() == 2) piece->startConnector(planes[1], planes[0], planes[1], planes[0]);
    } else if (line.starts_with("sphere {")) {
      if (numbers.size() != 4) {
        fail(joined({"unexpected sphere: ", line}));
      } else if (inBound) {
        boundSphere.startSphere({numbers[0], numbers[1], numbers[2]}, numbers[3]);
        groups.back().bound = Bound{true, false, {}, boundSphere};
      } else {
        startPiece().startSphere({numbers[0], numbers[1], numbers[2]}, numbers[3]);
      }
    } else if (line.starts_with("box {")) {
      if (numbers.size() != 6 || !inBound) {
        fail(joined({"unexpected box: ", line}));
      } else {
        Bound bound;
        bound.given = true;
        bound.box.low = {numbers[0], numbers[1], numbers[2]};
        bound.box.high = {numbers[3], numbers[4], numbers[5]};
        groups.back().bound = bound;
      }
    } else if (line.starts_with("scale") || line.starts_with("translate") ||
               line.starts_with("rotate")) {
      Piece* target = placed();
      if (!target) {
        fail(joined({"a transform of nothing: ", line}));
      } else if (line.starts_with("scale")) {
        if (!target->scale(vector())) fail(joined({"unexpected scale: ", line}));
      } else if (line.starts_with("translate")) {
        target->translate(vector());
      } else {
        target->rotate(vector());
      }
    } else if (line == "}") {
      if (blocks.empty()) {
        fail("a brace closes nothing");
        break;
      }
      const Block closed = blocks.back();
      blocks.pop_back();
      if (closed == Block::Quadric && inBound) {
        groups.back().bound = Bound{true, false, {}, boundSphere};
      } else if (closed == Block::Group) {
        Group done = std::move(groups.back());
        groups.pop_back();
        piece = nullptr;
        negative = negative || (done.bound.given && !done.bound.isBox && done.bound.sphere.negative);
        for (const Piece& p : done.pieces) {
          if (p.kind == Piece::Kind::Unknown) fail("a piece of no known kind");
          negative = negative || p.negative;
          const double over = done.bound.given ? done.bound.overreach(p.extent()) : 0;
          if (over > tolerance)
            fail(joined({"the ", p.describe(), " reaches ", std::to_string(over),
                         " outside the bound of its group"}));
        }
        if (!groups.empty()) {
          groups.back().pieces.insert(groups.back().pieces.end(), done.pieces.begin(),
                                      done.pieces.end());
        }
      }
    } else {
      fail(joined({"unknown line: ", line}));
    }
  }
  if (negative) return {"", true};
  if (finding.empty() && !blocks.empty()) finding = "the scene ends with a block open";
  if (finding.empty() && !started) finding = "no object declared";
  return {finding, false};
}

std::string findPieceOutsideItsBound(std::string_view scene, double tolerance) {
  return checkPiecesInsideBounds(scene, tolerance).finding;
}

std::string findVertexOutsideItsSummary(std::string_view scene, double tolerance) {
  std::vector<Vector> strand;  // since the last strand summary
  std::vector<Vector> all;
  for (std::size_t begin = 0; begin < scene.size();) {
    std::size_t end = scene.find('\n', begin);
    if (end == std::string_view::npos) end = scene.size();
    const std::string_view line = scene.substr(begin, end - begin);
    begin = end + 1;
    if (line.starts_with("v ")) {
      const std::vector<double> n = numbersOf(line.substr(2));
      if (n.size() != 3) return joined({"unexpected vertex: ", line});
      strand.push_back({n[0], n[1], n[2]});
      all.push_back(strand.back());
      continue;
    }
    if (!line.starts_with("# Bounding Summary of ")) continue;
    // Max x, y, z, then Min x, y, z, one to a line.
    std::array<double, 6> bounds{};
    for (double& bound : bounds) {
      end = scene.find('\n', begin);
      if (end == std::string_view::npos) return "a summary cut short";
      const std::vector<double> n = numbersOf(scene.substr(begin, end - begin));
      begin = end + 1;
      if (n.empty()) return "a summary line without its number";
      bound = n.back();
    }
    const bool ofStrand = line.starts_with("# Bounding Summary of strand ");
    for (const Vector& v : ofStrand ? strand : all) {
      for (int i = 0; i < 3; ++i) {
        if (v[i] > bounds[i] + tolerance || v[i] < bounds[i + 3] - tolerance)
          return joined({"vertex ", describe(v), " outside the summary: ", line});
      }
    }
    if (ofStrand) strand.clear();
  }
  return "";
}

}  // namespace zelk::testing
