#include "assembly/scene_assembly.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "assembly/assembly_steps.h"
#include "assembly/connector_choice.h"
#include "assembly/read_error.h"
#include "assembly/run_warnings.h"
#include "assembly/spline_steps.h"
#include "assembly/write_error.h"
#include "core/run_error.h"
#include "core/shown_text.h"
#include "geometry/segment_geometry.h"
#include "geometry/tapered_shape.h"
#include "mesh/mesh_scene.h"
#include "assembly/scene_language.h"
#include "assembly/swc_reading.h"
#include "assembly/swc_spline.h"

namespace zelk {

namespace {

/// Pass 1: finds the first dot line. False when the file has none.
bool findFirstDot(RunState& run, AssemblyState& state) {
  bool stateA = true;
  for (;;) {
    sayProgress(run.console, stateA ? "\r\\\r" : "\r/\r");
    if (!readNextLine(run, state)) return false;
    LineKind kind = parseLineInto(run, state, run.currentDot);
    sayProgress(run.console, stateA ? "\r|\r" : "\r-\r");
    stateA = !stateA;
    if (kind == LineKind::Dot) return true;
  }
}

/// True for a line of nothing but white space.
bool isWhiteSpaceOnly(std::string_view line) {
  return line.find_first_not_of(" \t\n\v\f\r") == std::string_view::npos;
}

/// The pre-scan: does a blank line follow the first dot line? A ZELK 2 file's
/// lines are carried out, since its loops make its blank lines, and its dots
/// tell whether the file has colours. The spline of a closed chain (/k with
/// /c) begins with the chain's end, so then every dot is read and the last
/// ones are noted, the chain's end after a junction going on from its
/// marked dot.
void scanForBlankLines(RunState& run, AssemblyState& state) {
  state.spinner.step = 1;
  state.hasColours = run.currentDot.coloured;
  const bool notesChain = run.options.smoothTubes && run.options.closeLoop;
  if (notesChain) noteChainDot(state.chain, run.currentDot);
  DotPoint dot;
  while (readNextLine(run, state)) {
    drawSpinner(run.console, state.spinner);
    advanceSpinner(state.spinner);
    if (run.language == DotLanguage::Zelk2) {
      if (noteZelk2Line(run, state, &dot) == LineKind::Dot && notesChain) {
        const Zelk2Reading& reading = run.zelk2;
        if (reading.junction)
          noteChainJunction(state.chain, reading.junctionStart, reading.junctionApproach.known,
                            reading.junctionApproach.dot);
        noteChainDot(state.chain, dot);
      }
      continue;
    }
    if (!state.hasBlankLines && isWhiteSpaceOnly(state.line)) state.hasBlankLines = true;
    if (notesChain && parseLineInto(run, state, dot) == LineKind::Dot)
      noteChainDot(state.chain, dot);
  }
}

/// Pass 2: reads again from the start, with the variables from zero, up to
/// the first dot line.
void rereadToFirstDot(RunState& run, AssemblyState& state) {
  restartReading(run, state);
  state.warnsOfMisreadings = true;
  state.spinner.step = 1;
  for (;;) {
    if (!readNextLine(run, state)) return;  // the file changed under us
    LineKind kind = parseLineInto(run, state, run.currentDot);
    drawSpinner(run.console, state.spinner);
    advanceSpinner(state.spinner);
    if (kind == LineKind::Dot) return;
  }
}

/// The one warning of a run whose mesh has a triangle of no area.
constexpr std::string_view zeroAreaWarning =
    "the mesh has triangles of zero area in the numbers written: see the README "
    "on flat triangles";

/// The one warning of a run whose blank lines split strands that the
/// connectors still join (without /m).
constexpr std::string_view joinedStrandsWarning =
    "blank lines split the dots into strands that connectors still join; /m keeps them apart";

/// Writes one scene in the language `Language`: what is written, and when,
/// is decided here; how it reads is the language's own.
template <SceneWriter Language>
struct Assembly {
  RunState& run;
  AssemblyState& state;
  Language& language;
  bool rehearsal = false;  ///< a silent pass whose text is thrown away
  bool warnedOfColours = false;  ///< "colours are not written" has been shown
  std::unique_ptr<SplineReading> ahead{};  ///< under /k: the reading that runs ahead

  /// The connector from `currentDot` to `nextDot`, as chooseConnector
  /// decides it for this language.
  /// `branch` tells a connector that starts at a junction, at a dot made
  /// before the dot made last.
  void writeConnector(bool branch = false) {
    ConnectorShape connector = chooseConnector(run.currentDot, run.nextDot, run.options,
                                               connectorRules(language));
    connector.branch = branch;
    if (connector.kind != ConnectorKind::None)
      zelk::writeConnector(language, run.output, run.options, run.currentDot, run.nextDot,
                           connector);
  }

  /// A language that writes no colours converts a file with colours as
  /// without them, and says so once in the run, at the first coloured dot.
  void noteColour(const DotPoint& dot) {
    if (writesColours(language) || !dot.coloured || warnedOfColours) return;
    warnedOfColours = true;
    warnAt(run, "colours are not written in this language", lastDotLine(state));
  }

  /// Takes the dot just read, and the connector that joins it, into the
  /// bounds of the strand and of the whole. A straight connector under /c1
  /// keeps the first dot's radius all the way, so it may reach beyond both
  /// dots: its far end is taken in too, or POV-Ray would clip it away.
  void extendBoundsBySegment() {
    extendBounds(state.strandBounds, run.nextDot);
    if (run.options.cylindersOnly && !run.options.spheresOnly)
      extendBoundsByCylinderEnd(state.strandBounds, run.currentDot, run.nextDot);
    mergeBounds(state.overallBounds, state.strandBounds);
  }

  void startScene() {
    const RunOptions& options = run.options;
    run.firstDot = run.currentDot;
    run.nextDot = run.currentDot;
    startBounds(state.strandBounds, run.currentDot);
    state.overallBounds = state.strandBounds;
    writeSceneStart(language, run.output, options, sceneFactsOf(state));
    noteColour(run.currentDot);
    if (!options.connectorsOnly)
      writeDot(language, run.output, options, run.currentDot, DotRole::FirstOfFile);
  }

  /// A junction: the dot just read starts its connector at the marked dot,
  /// which the strand's bounds take in (it may lie in an earlier strand).
  void startAtMarkedDot() {
    run.currentDot = run.zelk2.junctionStart;
    extendBounds(state.strandBounds, run.currentDot);
  }

  /// One dot of the chain: its connector and its sphere. `branch` as for
  /// writeConnector.
  void writeSegment(bool branch) {
    noteColour(run.nextDot);
    writeConnector(branch);
    if (!run.options.connectorsOnly)
      writeDot(language, run.output, run.options, run.nextDot, DotRole::Following);
  }

  /// The samples of `segment` up to `run.nextDot`, each written as a dot of
  /// the chain with its connector; `nextDot` is then as it was. Only the
  /// first connector starts at the junction of a `branch`; true when the
  /// next connector still does (no sample was written).
  bool writeSamples(const SplineSegment& segment, bool branch = false) {
    const DotPoint end = run.nextDot;
    SplineSampler sampler = startSampling(segment, run.options.splineTolerance);
    while (nextSplineSample(sampler, run.nextDot)) {
      extendBoundsBySegment();
      writeSegment(branch);
      branch = false;
      run.currentDot = run.nextDot;
    }
    run.nextDot = end;
    return branch;
  }

  /// A dot line under /k: the samples of the spline from `currentDot`, then
  /// the dot itself. A junction's branch starts a chain of its own at the
  /// marked dot.
  void writeSmoothSegment() {
    const bool branch = run.zelk2.junction;
    if (branch) {
      startAtMarkedDot();
      startSplineBranch(run, state.chain);
    }
    SplineSegment segment;
    const bool curved = prepareSplineSegment(run, state, ahead, segment);
    writeGuarded(currentLine(state), [&] {
      const bool startsAtJunction = curved ? writeSamples(segment, branch) : branch;
      extendBoundsBySegment();
      writeSegment(startsAtJunction);
    });
  }

  /// A blank line in the main loop. Looks ahead for another dot line;
  /// without one it sets `endOfInput` and returns false. Otherwise it
  /// returns to the line after the blank line, leaving no trace but spinner
  /// frames, and writes the strand break: the strand ends and a new one
  /// begins; under /m the chain is cut, the new strand starting at the next
  /// dot line, which is read ahead.
  /// A blank line before the dot line that the last look-ahead found needs
  /// no look-ahead of its own: it is a strand break at once. The console
  /// then shows only the main loop's own frame for the blank line (drawn and
  /// advanced once, as for any dot line), none of a look-ahead. So every
  /// line is looked ahead over once at most, and a run of blank lines costs
  /// time in proportion to its length.
  bool handleBlankLine() {
    if (!isDotLineKnownAhead(state) && !lookAheadForDot(run, state)) {
      state.endOfInput = true;
      return false;
    }
    noteJoinedStrands();
    const RunOptions& options = run.options;
    writeStrandEnd(language, run.output, options, state.strandBounds, false);
    if (options.multipleComposites) {
      readAheadToDot(run, state, drawsReadAheadFrames(language));
      noteColour(run.nextDot);
      startNewChain(state.chain);
    }
    writeStrandStart(language, run.output, options);
    if (options.multipleComposites && !options.connectorsOnly)
      writeDot(language, run.output, options, run.nextDot, DotRole::FirstOfStrand);
    startBounds(state.strandBounds, run.nextDot);
    mergeBounds(state.overallBounds, state.strandBounds);
    return true;
  }

  /// Without /m a connector crosses every strand break. A ZELK 2 file or a
  /// mesh, where nothing else tells the strands apart, warns of it once in
  /// the run, at the first break; a 1.0 file written for a ray tracer keeps
  /// its console as it was.
  void noteJoinedStrands() {
    const RunOptions& options = run.options;
    if (state.joinedStrandsWarned || options.multipleComposites || options.spheresOnly) return;
    if (run.language != DotLanguage::Zelk2 && !isMeshScene<Language>) return;
    state.joinedStrandsWarned = true;
    warnAt(run, joinedStrandsWarning, {state.lineNumber, state.blankLine});
  }

  /// With /c, joins the last dot back to the first unless they share x, y, z;
  /// under /k through the samples of the spline, each with its sphere.
  void closeTheLoop() {
    if (run.currentDot.x == run.firstDot.x && run.currentDot.y == run.firstDot.y &&
        run.currentDot.z == run.firstDot.z)
      return;
    run.nextDot = run.firstDot;
    SplineSegment segment;
    if (run.options.smoothTubes && prepareClosingSpline(run, state, segment)) writeSamples(segment);
    extendBoundsBySegment();
    writeConnector();
  }

  void endScene() {
    if (run.options.closeLoop) closeTheLoop();
    writeStrandEnd(language, run.output, run.options, state.strandBounds, true);
    writeSceneEnd(language, run.output, run.options, state.overallBounds);
  }

  /// Runs one step of writing, the step for the line `handled`; a number
  /// that cannot be written drops the text of the step and stops the run
  /// with the last dot line, and with where `handled` is.
  template <typename Step>
  void writeGuarded(const LineInFile& handled, Step step) {
    std::size_t mark = run.output.buffer.size();
    try {
      step();
    } catch (const NumberOutOfRange&) {
      // A writer may have passed text on within the step (a 3MF object's
      // triangles joining its vertices): what is gone has nothing to drop.
      run.output.buffer.resize(std::min(mark, run.output.buffer.size()));
      const LineInFile located = withText(handled);
      // The line is shown as the parser holds it, without its leading blanks.
      std::string_view line = state.lastDotLine;
      line.remove_prefix(std::min(line.size(), line.find_first_not_of(" \t")));
      throw RunError{"\nZELK ERR: Ooops, number out of range: [" + showInputText(line) + "]\n" +
                     describeLineLocation(run.options.inputName, located)};
    } catch (const FileTooLarge& tooLarge) {
      run.output.buffer.resize(mark);
      throw RunError{"\nZELK ERR: " + tooLarge.message + "\n"};
    }
    if (rehearsal) {
      run.output.buffer.clear();
      takeWriterNotes(language);
      return;
    }
    noteWhatWasWritten(handled);
    if (!flushSceneTextIfFull(run.output))
      throw RunError{describeWriteError(run.options.outputName, run.output.failure)};
  }

  /// Warns, once in the run, of what the writer found in the text of the
  /// step for the line `handled`.
  void noteWhatWasWritten(const LineInFile& handled) {
    const WriterNotes notes = takeWriterNotes(language);
    if (notes.coarseVoxelSize > 0 && !state.coarseVoxelsWarned) {
      state.coarseVoxelsWarned = true;
      char size[32];
      std::snprintf(size, sizeof size, "%.6g", notes.coarseVoxelSize);
      warnAt(run,
             std::string("the solid would take too long at a third of the smallest radius: its "
                         "voxel size is ") + size + ", set another with /u<size>",
             handled);
    }
    if (notes.zeroAreaTriangles && !state.zeroAreaWarned) {
      state.zeroAreaWarned = true;
      warnAt(run, zeroAreaWarning, withText(handled));
    }
  }

  /// The line `handled` with its text: the lines of an SWC file are not
  /// kept, so its node's line is read again (and kept as the last dot line).
  LineInFile withText(const LineInFile& handled) {
    if (run.language != DotLanguage::Swc) return handled;
    state.lastDotLine = lineReadAgain(run, handled.number);
    return {handled.number, state.lastDotLine};
  }

  /// True when a rehearsal has told the language all it wanted to know.
  bool rehearsalSettled() const { return rehearsal && isRehearsalSettled(language); }

  /// Pass 2 from the first dot on: the start of the scene, every later line,
  /// the end of the scene.
  void writeScene() {
    const RunOptions& options = run.options;
    writeGuarded(currentLine(state), [&] { startScene(); });
    if (!options.quiet) say(run.console, "\r  ");
    state.spinner.step = 1;

    while (!state.endOfInput && !rehearsalSettled()) {
      LineKind kind = LineKind::Comment;
      for (;;) {
        if (!readNextLine(run, state)) {
          state.endOfInput = true;
          break;
        }
        kind = parseLineInto(run, state, run.nextDot);
        drawSpinner(run.console, state.spinner);
        if (kind == LineKind::Dot || kind == LineKind::Blank) break;
      }
      if (state.endOfInput) break;
      advanceSpinner(state.spinner);
      if (kind == LineKind::Blank) {
        // The look-ahead and read-ahead read on: the blank line is kept, as
        // much of it as its location shows.
        state.blankLine.assign(partShownInMessages(state.line));
        bool strandBreak = false;
        writeGuarded({state.lineNumber, state.blankLine}, [&] { strandBreak = handleBlankLine(); });
        if (!strandBreak) break;
      } else if (options.smoothTubes) {
        writeSmoothSegment();
      } else {
        if (run.zelk2.junction) startAtMarkedDot();
        extendBoundsBySegment();
        writeGuarded(currentLine(state), [&] { writeSegment(run.zelk2.junction); });
      }
      if (!options.quiet) say(run.console, "\r  ");
      run.currentDot = run.nextDot;
    }
    if (rehearsalSettled()) return;
    writeGuarded(lastDotLine(state), [&] { endScene(); });
  }

  /// A root after the first: under /m the start of a strand of its own,
  /// without /m a dot without connector in the one strand.
  void startTree() {
    const RunOptions& options = run.options;
    if (options.multipleComposites) {
      writeStrandEnd(language, run.output, options, state.strandBounds, false);
      writeStrandStart(language, run.output, options);
      startBounds(state.strandBounds, run.nextDot);
    } else {
      extendBounds(state.strandBounds, run.nextDot);
    }
    mergeBounds(state.overallBounds, state.strandBounds);
    if (!options.connectorsOnly)
      writeDot(language, run.output, options, run.nextDot,
               options.multipleComposites ? DotRole::FirstOfStrand : DotRole::Following);
  }

  /// A node with a parent: the connector from the parent and its sphere,
  /// under /k through the samples of `curve` when there is one. Where the
  /// parent is not the node written just before, the connector starts at a
  /// junction, and the bounds take the parent in.
  void writeChild(const DotPoint& parent, bool branch, const SplineSegment* curve) {
    if (branch) {
      run.currentDot = parent;
      extendBounds(state.strandBounds, run.currentDot);
    }
    if (curve != nullptr) branch = writeSamples(*curve, branch);
    extendBoundsBySegment();
    writeConnector(branch);
    if (!run.options.connectorsOnly)
      writeDot(language, run.output, run.options, run.nextDot, DotRole::Following);
  }

  /// An SWC file: depth first from each root, the children in line order,
  /// so that every unbranched section is one run of connectors. Its dots
  /// have their types' colours, which a language without colours drops
  /// silently: the file wrote none. Under /k every unbranched section is a
  /// chain of its own for the spline.
  void writeTree(const SwcTree& tree) {
    SwcSpline spline;
    if (run.options.smoothTubes) startSwcSpline(spline, tree);
    std::uint32_t node = tree.firstRoot;
    state.lastDotLineNumber = tree.nodes[node].lineNumber;
    run.currentDot = swcDot(tree.nodes[node]);
    warnedOfColours = true;  // the colours are the types', not the file's
    writeGuarded(lastDotLine(state), [&] { startScene(); });
    std::uint32_t previous = node;
    for (node = nextSwcNode(tree, node); node != noSwcNode && !rehearsalSettled();
         node = nextSwcNode(tree, node)) {
      const SwcNode& at = tree.nodes[node];
      state.lastDotLineNumber = at.lineNumber;
      run.nextDot = swcDot(at);
      drawSpinner(run.console, state.spinner);
      advanceSpinner(state.spinner);
      if (at.parent < 0) {
        writeGuarded(lastDotLine(state), [&] { startTree(); });
      } else {
        const auto parent = static_cast<std::uint32_t>(at.parent);
        SplineSegment segment;
        const bool curved =
            run.options.smoothTubes && prepareSwcSplineSegment(spline, tree, node, segment);
        writeGuarded(lastDotLine(state), [&] {
          writeChild(swcDot(tree.nodes[parent]), parent != previous, curved ? &segment : nullptr);
        });
      }
      previous = node;
      run.currentDot = run.nextDot;
    }
    if (!run.options.quiet) say(run.console, "\r  ");
    if (rehearsalSettled()) return;
    writeGuarded(lastDotLine(state), [&] { endScene(); });
  }
};

/// A language that must know something of the whole scene before it writes
/// its first line (whether its object holds more than one strand, say) asks
/// for a rehearsal: the whole conversion once, silently, into nothing, from
/// its own reading of the file, with `endRehearsal` called after it. An
/// error met on the way ends the rehearsal only; the real pass meets it again
/// and reports it as usual.
template <SceneWriter Language, typename Pass>
void rehearseIfAsked(RunState& run, const AssemblyState& state, Language& language, Pass pass) {
  if (!wantsRehearsal(language, run.options, sceneFactsOf(state))) return;
  // Its console drops every text: the frames of a whole pass would pile
  // up for as many lines as the file has.
  Console silent;
  silent.discards = true;
  SceneText nothing;
  Warnings unseen;
  unseen.silent = true;  // the real pass warns
  RunState quiet{run.options, silent, {}, nothing, unseen, {}, {}, {}, {}};
  quiet.ticker.console = run.ticker.console;  // a long rehearsal still shows it works
  quiet.input.file = run.input.file;
  quiet.input.readLimit = run.input.readLimit;
  quiet.input.sharesFile = run.input.sharesFile;
  quiet.language = run.language;
  AssemblyState rehearsalState;
  rehearsalState.hasBlankLines = state.hasBlankLines;
  rehearsalState.hasColours = state.hasColours;
  rehearsalState.chain = state.chain;  // what the pre-scan noted of a closed chain
  rehearsalState.keepsDotLines = false;  // its errors and warnings are dropped
  try {
    pass(quiet, rehearsalState);
  } catch (const RunError&) {
  } catch (const InputReadError&) {
  }
  endRehearsal(language);
  rewindInput(run.input);  // the rehearsal moved the file under the reader
}

/// The rehearsal of a dot file: its pass 2, silently.
template <SceneWriter Language>
void rehearseIfAsked(RunState& run, const AssemblyState& state, Language& language) {
  rehearseIfAsked(run, state, language, [&](RunState& quiet, AssemblyState& rehearsalState) {
    rereadToFirstDot(quiet, rehearsalState);
    Assembly<Language>{quiet, rehearsalState, language, true}.writeScene();
  });
}

/// An SWC file: the whole tree read first (its faults stop the run before
/// anything is written), then written in every language as a dot file is.
void assembleSwcScene(RunState& run) {
  AssemblyState state;
  SwcTree tree;
  readSwcInput(run, state, tree);
  if (tree.nodes.empty()) {
    if (!run.options.quiet) say(run.console, "\n     No data found!\n");
    return;
  }
  state.hasBlankLines = run.options.multipleComposites && tree.roots > 1;
  state.hasColours = true;
  withLanguage(run.options, [&](auto& language) {
    using Language = std::remove_reference_t<decltype(language)>;
    rehearseIfAsked(run, state, language, [&](RunState& quiet, AssemblyState& rehearsalState) {
      Assembly<Language>{quiet, rehearsalState, language, true}.writeTree(tree);
    });
    Assembly<Language>{run, state, language}.writeTree(tree);
  });
}

}  // namespace

void assembleScene(RunState& run) {
  if (run.language == DotLanguage::Swc) return assembleSwcScene(run);
  AssemblyState state;
  if (!findFirstDot(run, state)) {
    if (!run.options.quiet) say(run.console, "\n     No data found!\n");
    return;
  }
  scanForBlankLines(run, state);
  withLanguage(run.options, [&](auto& language) {
    attachConsole(language, run.console);
    rehearseIfAsked(run, state, language);
    rereadToFirstDot(run, state);
    Assembly<std::remove_reference_t<decltype(language)>> assembly{run, state, language};
    assembly.writeScene();
  });
}

void convertDots(const RunOptions& options, Console& console, std::FILE* input,
                 SceneText& output, long long inputBytes) {
  Warnings warnings;
  console.hidesProgress = options.hidesProgress;
  RunState run{options, console, {}, output, warnings, {}, {}, {}, {}};
  // Only a console that passes its text on needs to show that the run lives.
  if (console.file) run.ticker.console = &console;
  run.input.file = input;
  run.input.readLimit = inputBytes;
  run.input.sharesFile = options.smoothTubes;  // the spline's reading runs ahead on it
  try {
    startReading(run.input);
    run.language = readsSwc(options) ? DotLanguage::Swc : detectDotLanguage(run.input);
    assembleScene(run);
  } catch (const InputReadError& error) {
    finishWarnings(run);  // the count of the unshown ones comes before the error
    flushSceneText(output);  // keep what was written before the error
    throw RunError{describeReadError(options.inputName, error.reason)};
  } catch (...) {
    finishWarnings(run);  // the count of the unshown ones comes before the error
    flushSceneText(output);  // keep what was written before the error
    throw;
  }
  finishWarnings(run);
  if (!flushSceneText(output))
    throw RunError{describeWriteError(options.outputName, output.failure)};
}

}  // namespace zelk
