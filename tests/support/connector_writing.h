#pragma once

#include "assembly/connector_choice.h"
#include "scene_text/scene_writer.h"

namespace zelk::testing {

/// Writes the connector from `from` to `to` as the scene assembly does:
/// decided by chooseConnector under the language's rules, then written.
template <SceneWriter L>
void writeChosenConnector(L& language, SceneText& out, const RunOptions& options,
                          const DotPoint& from, const DotPoint& to) {
  const ConnectorShape connector = chooseConnector(from, to, options, connectorRules(language));
  if (connector.kind != ConnectorKind::None)
    writeConnector(language, out, options, from, to, connector);
}

}  // namespace zelk::testing
