#pragma once

namespace zelk {

/// One dot of the chain: a centre and a radius.
struct DotPoint {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  double radius = 0.0;
};

}  // namespace zelk
