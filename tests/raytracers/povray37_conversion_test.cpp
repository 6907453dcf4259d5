// Whole conversions into the POV-Ray 3.7 language, dot file in, scene out.
// Every expected text is worked out by hand from the dots: where a cone
// touches two spheres of radii R and r, d apart, sin a = (R - r) / d, each
// circle of contact lies R sin a (r sin a) past its centre, away from the
// bigger sphere, with radius R cos a (r cos a).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/conversion.h"

namespace zelk {
namespace {

using testing::convertText;
using testing::linesFrom;

// Opens each scene unless /d is given. The guard lets a scene that has already declared the
// texture keep its own. The block stays the same under /t: only the object's last line then names
// another texture. The blank line at the end belongs to it, so the next piece follows directly.
const std::string texture =
    "#ifndef (ZELK_Texture)\n"
    "   #declare ZELK_Texture = texture {\n"
    "      pigment { color rgb <0.556863, 0.419608, 0.137255> }\n"
    "      finish { ambient 0.2 diffuse 0.7 }\n"
    "   }\n"
    "#end\n\n";

// Follows the texture block under /sc, unless /d drops both. The defaults, moves by 0 and scales
// by 1, leave the object where it is until a scene sets its own values first.
const std::string placeholders =
    "#ifndef (transx1) #declare transx1 = 0; #end\n"
    "#ifndef (transy1) #declare transy1 = 0; #end\n"
    "#ifndef (transz1) #declare transz1 = 0; #end\n\n"
    "#ifndef (transx2) #declare transx2 = 0; #end\n"
    "#ifndef (transy2) #declare transy2 = 0; #end\n"
    "#ifndef (transz2) #declare transz2 = 0; #end\n\n"
    "#ifndef (scalex1) #declare scalex1 = 1; #end\n"
    "#ifndef (scaley1) #declare scaley1 = 1; #end\n"
    "#ifndef (scalez1) #declare scalez1 = 1; #end\n\n";

// The order matters: move, scale about the origin, then move again. The lines stand before the
// object's texture because POV-Ray also applies a transform to textures already attached. They are
// written under /d as well, and the names must then be declared before the object is read.
const std::string transforms =
    "   translate <transx1, transy1, transz1>\n"
    "   scale <scalex1, scaley1, scalez1>\n"
    "   translate <transx2, transy2, transz2>\n";

// Ends a union, a merge and a lone piece alike, since one texture covers the whole object. An
// object that draws nothing does not use it: it is a single line holding a sphere of radius 0.
const std::string textureEnd = "   texture { ZELK_Texture }\n}\n";

// One conversion from dot file to scene. The flags are turned into options by optionsWith, and the
// expected text is built from the shared blocks above plus the object itself.
struct ConversionCase {
  const char* name;
  // The text of a dot file: x, y, z and radius on a line, with blank lines between strands. Two
  // blank lines in a row make one break, not an empty strand. Formulas and variables may stand in
  // place of numbers.
  std::string dots;
  std::vector<const char*> flags;  ///< besides /p
  std::string expected;            ///< everything after the header
};

// Translates flags into RunOptions for the tests, without the program's own command line. Each
// flag is compared as a whole, so "/c1" does not also close the loop as "/c" does. A flag with no
// line here changes nothing, so a new one must be added before a case can rely on it.
RunOptions optionsWith(const std::vector<const char*>& flags) {
  RunOptions options;
  // Stands for /p, which is why the cases do not list it.
  options.dialect = OutputDialect::PovRay37;
  // The copy into a std::string makes the comparisons below look at the characters; comparing the
  // const char* itself would compare addresses.
  for (const std::string flag : flags) {
    if (flag == "/pm") options.mergeObjects = true;
    if (flag == "/m") options.multipleComposites = true;
    if (flag == "/c") options.closeLoop = true;
    if (flag == "/c1") options.cylindersOnly = true;
    if (flag == "/so") options.spheresOnly = true;
    if (flag == "/co") options.connectorsOnly = true;
    if (flag == "/s") options.useSpherePrimitives = true;
    if (flag == "/sc") options.preTextureTransforms = true;
    if (flag == "/d") options.noDeclarations = true;
    if (flag == "/b") options.boundingSummary = true;
    if (flag == "/bs") options.sphereBounds = true;
    // The flag carries no number here; it stands for a fudge of 10 percent.
    if (flag == "/f") options.fudgePercent = 10;
    // Like /n below, this stands for one fixed name, which the expected text has to spell out.
    if (flag == "/t") options.textureName = "Wood";
    if (flag == "/n") options.objectName = "Thing";
    // A digit right after the slash sets the decimals: "/2" gives '2' - '0' = 2. Only one digit is
    // read, so the range is 0 to 9. "/c1" does not match, as its second character is a letter.
    if (flag[1] >= '0' && flag[1] <= '9') options.precision = flag[1] - '0';
  }
  return options;
}

// The object's form follows from what is left to draw: nothing gives a sphere of radius 0, one
// piece is the object itself, and several share a union or merge. Coordinates drop trailing zeros
// while the summaries keep them, as in 3 and 3.0 at /1. In the summary at /0 the limits -1 and 6
// have their centre at 2.5, which reads 2 because an exact half is rounded to the even digit. The
// table must come after the strings it is built from.
const std::vector<ConversionCase> conversionCases = {
    {"one dot is the whole object", "1 2 3 0.5\n", {},
     texture + "#declare YourThing = sphere {\n   <1, 2, 3>, 0.5\n" + textureEnd},
    {"two dots and a cylinder", "0 0 0 1\n2 0 0 1\n", {},
     texture +
         "#declare YourThing = union {\n"
         "   sphere { <0, 0, 0>, 1 }\n"
         "   cylinder { <0, 0, 0>, <2, 0, 0>, 1 }\n"
         "   sphere { <2, 0, 0>, 1 }\n" +
         textureEnd},
    {"merge in place of union", "0 0 0 1\n2 0 0 1\n", {"/pm"},
     texture +
         "#declare YourThing = merge {\n"
         "   sphere { <0, 0, 0>, 1 }\n"
         "   cylinder { <0, 0, 0>, <2, 0, 0>, 1 }\n"
         "   sphere { <2, 0, 0>, 1 }\n" +
         textureEnd},
    // sin a = 0.2, cos a = 0.979796.
    {"a taper", "0 0 0 2\n5 0 0 1\n", {"/2"},
     texture +
         "#declare YourThing = union {\n"
         "   sphere { <0, 0, 0>, 2 }\n"
         "   cone { <0.4, 0, 0>, 1.96, <5.2, 0, 0>, 0.98 }\n"
         "   sphere { <5, 0, 0>, 1 }\n" +
         textureEnd},
    {"/c1 draws the taper as a cylinder of the first radius", "0 0 0 2\n5 0 0 1\n", {"/c1"},
     texture +
         "#declare YourThing = union {\n"
         "   sphere { <0, 0, 0>, 2 }\n"
         "   cylinder { <0, 0, 0>, <5, 0, 0>, 2 }\n"
         "   sphere { <5, 0, 0>, 1 }\n" +
         textureEnd},
    {"names of object and texture", "0 0 0 1\n0 1 0 1\n", {"/n", "/t", "/s"},
     texture +
         "#declare Thing = union {\n"
         "   sphere { <0, 0, 0>, 1 }\n"
         "   cylinder { <0, 0, 0>, <0, 1, 0>, 1 }\n"
         "   sphere { <0, 1, 0>, 1 }\n"
         "   texture { Wood }\n}\n"},
    // Without /m the chain runs on: the second strand opens with the
    // cylinder from the first strand's last dot.
    {"strands, the chain going on", "0 0 0 1\n2 0 0 1\n\n5 0 0 1\n", {},
     texture +
         "#declare YourThing = union {\n"
         "   union {\n"
         "      sphere { <0, 0, 0>, 1 }\n"
         "      cylinder { <0, 0, 0>, <2, 0, 0>, 1 }\n"
         "      sphere { <2, 0, 0>, 1 }\n"
         "   }\n"
         "   union {\n"
         "      cylinder { <2, 0, 0>, <5, 0, 0>, 1 }\n"
         "      sphere { <5, 0, 0>, 1 }\n"
         "   }\n" +
         textureEnd},
    // With /m a strand of one dot is that sphere, with no union of its own.
    {"strands cut, one of a single dot", "0 0 0 1\n2 0 0 1\n\n\n5 0 0 1\n", {"/m"},
     texture +
         "#declare YourThing = union {\n"
         "   union {\n"
         "      sphere { <0, 0, 0>, 1 }\n"
         "      cylinder { <0, 0, 0>, <2, 0, 0>, 1 }\n"
         "      sphere { <2, 0, 0>, 1 }\n"
         "   }\n"
         "   sphere { <5, 0, 0>, 1 }\n" +
         textureEnd},
    {"strands of one dot each", "0 0 0 1\n\n5 0 0 1\n\n9 0 0 1\n", {"/m", "/pm"},
     texture +
         "#declare YourThing = merge {\n"
         "   sphere { <0, 0, 0>, 1 }\n"
         "   sphere { <5, 0, 0>, 1 }\n"
         "   sphere { <9, 0, 0>, 1 }\n" +
         textureEnd},
    // A strand that draws nothing is left out; with only one strand left,
    // that strand is the object.
    {"an empty strand is left out", "0 0 0 0\n\n5 0 0 1\n6 0 0 1\n", {"/m"},
     texture +
         "#declare YourThing = union {\n"
         "   sphere { <5, 0, 0>, 1 }\n"
         "   cylinder { <5, 0, 0>, <6, 0, 0>, 1 }\n"
         "   sphere { <6, 0, 0>, 1 }\n" +
         textureEnd},
    {"one strand left, of a single sphere", "0 0 0 0\n\n5 0 0 1\n", {"/m"},
     texture + "#declare YourThing = sphere {\n   <5, 0, 0>, 1\n" + textureEnd},
    // Without /m the point dot starts a cone: sin a = 1 / 5, contact at
    // 5 - 0.2 with radius 0.979796; the first strand still holds nothing.
    {"a cone from a point dot across a break", "0 0 0 0\n\n5 0 0 1\n", {},
     texture +
         "#declare YourThing = union {\n"
         "   cone { <0, 0, 0>, 0, <4.8, 0, 0>, 0.979796 }\n"
         "   sphere { <5, 0, 0>, 1 }\n" +
         textureEnd},
    {"spheres only, in strands", "0 0 0 1\n2 0 0 1\n\n5 0 0 1\n", {"/so"},
     texture +
         "#declare YourThing = union {\n"
         "   union {\n"
         "      sphere { <0, 0, 0>, 1 }\n"
         "      sphere { <2, 0, 0>, 1 }\n"
         "   }\n"
         "   sphere { <5, 0, 0>, 1 }\n" +
         textureEnd},
    {"connectors only, one dot: nothing to draw", "0 0 0 1\n", {"/co"},
     texture + "#declare YourThing = sphere { <0, 0, 0>, 0 }\n"},
    {"connectors only", "0 0 0 1\n0 0 2 1\n0 0 2 1\n", {"/co"},
     texture + "#declare YourThing = cylinder {\n   <0, 0, 0>, <0, 0, 2>, 1\n" + textureEnd},
    {"every radius 0", "0 0 0 0\n\n3 3 3 0\n", {"/m"},
     texture + "#declare YourThing = sphere { <0, 0, 0>, 0 }\n"},
    // The chain goes on across the break, but a cylinder of radius 0 draws
    // nothing either.
    {"every radius 0, chain unbroken", "0 0 0 0\n\n3 3 3 0\n", {},
     texture + "#declare YourThing = sphere { <0, 0, 0>, 0 }\n"},
    {"a cylinder of radius 0 under /c1 is left out", "0 0 0 0\n2 0 0 1\n", {"/c1"},
     texture + "#declare YourThing = sphere {\n   <2, 0, 0>, 1\n" + textureEnd},
    // sin a = 1 / 2: contact at 2 - 0.5, radius cos a = 0.866025.
    {"a dot of radius 0 draws no sphere", "0 0 0 0\n2 0 0 1\n", {},
     texture +
         "#declare YourThing = union {\n"
         "   cone { <0, 0, 0>, 0, <1.5, 0, 0>, 0.866025 }\n"
         "   sphere { <2, 0, 0>, 1 }\n" +
         textureEnd},
    // At /0 both ends of the cylinder read <0, 0, 0>; so do both spheres,
    // and a sphere that repeats the one before is left out too.
    {"a cylinder whose ends read the same is left out", "0 0 0 1\n0.3 0 0 1\n", {"/0"},
     texture + "#declare YourThing = sphere {\n   <0, 0, 0>, 1\n" + textureEnd},
    {"a repeated dot gets one sphere", "0 0 0 1\n0 0 0 1\n0 0 0 0\n0 0 0 1\n1 0 0 1\n", {"/pm"},
     texture +
         "#declare YourThing = merge {\n"
         "   sphere { <0, 0, 0>, 1 }\n"
         "   cylinder { <0, 0, 0>, <1, 0, 0>, 1 }\n"
         "   sphere { <1, 0, 0>, 1 }\n" +
         textureEnd},
    {"closing the loop", "0 0 0 1\n2 0 0 1\n2 2 0 1\n", {"/c"},
     texture +
         "#declare YourThing = union {\n"
         "   sphere { <0, 0, 0>, 1 }\n"
         "   cylinder { <0, 0, 0>, <2, 0, 0>, 1 }\n"
         "   sphere { <2, 0, 0>, 1 }\n"
         "   cylinder { <2, 0, 0>, <2, 2, 0>, 1 }\n"
         "   sphere { <2, 2, 0>, 1 }\n"
         "   cylinder { <2, 2, 0>, <0, 0, 0>, 1 }\n" +
         textureEnd},
    {"placeholders, declared and applied", "0 0 0 1\n2 0 0 1\n", {"/sc"},
     texture + placeholders +
         "#declare YourThing = union {\n"
         "   sphere { <0, 0, 0>, 1 }\n"
         "   cylinder { <0, 0, 0>, <2, 0, 0>, 1 }\n"
         "   sphere { <2, 0, 0>, 1 }\n" +
         transforms + textureEnd},
    {"placeholders inside a lone member", "0 0 0 1\n", {"/sc"},
     texture + placeholders + "#declare YourThing = sphere {\n   <0, 0, 0>, 1\n" + transforms +
         textureEnd},
    {"no declarations", "0 0 0 1\n2 0 0 1\n", {"/d", "/sc"},
     "#declare YourThing = union {\n"
     "   sphere { <0, 0, 0>, 1 }\n"
     "   cylinder { <0, 0, 0>, <2, 0, 0>, 1 }\n"
     "   sphere { <2, 0, 0>, 1 }\n" +
         transforms + textureEnd},
    // /bs and /f change no text: there are no bounding volumes.
    {"bounding summary of the object", "0 0 0 1\n2 0 0 1\n", {"/b", "/bs", "/f", "/1"},
     texture +
         "#declare YourThing = union {\n"
         "   sphere { <0, 0, 0>, 1 }\n"
         "   cylinder { <0, 0, 0>, <2, 0, 0>, 1 }\n"
         "   sphere { <2, 0, 0>, 1 }\n" +
         textureEnd +
         "   /*\n      Bounding Summary:\n"
         "         Max x:  3.0\n             y:  1.0\n             z:  1.0\n"
         "         Min x: -1.0\n             y: -1.0\n             z: -1.0\n"
         "         Ctr x:  1.0\n             y:  0.0\n             z:  0.0\n"
         "   */\n"},
    {"bounding summaries of strands and object", "0 0 0 1\n\n4 0 0 2\n", {"/b", "/m", "/0"},
     texture +
         "#declare YourThing = union {\n"
         "   sphere { <0, 0, 0>, 1 }\n"
         "   /*\n      Bounding Summary:\n"
         "         Max x:  1\n             y:  1\n             z:  1\n"
         "         Min x: -1\n             y: -1\n             z: -1\n"
         "         Ctr x:  0\n             y:  0\n             z:  0\n"
         "   */\n"
         "   sphere { <4, 0, 0>, 2 }\n"
         "   /*\n      Bounding Summary:\n"
         "         Max x:  6\n             y:  2\n             z:  2\n"
         "         Min x:  2\n             y: -2\n             z: -2\n"
         "         Ctr x:  4\n             y:  0\n             z:  0\n"
         "   */\n" +
         textureEnd +
         "   /*\n      Bounding Summary:\n"
         "         Max x:  6\n             y:  2\n             z:  2\n"
         "         Min x: -1\n             y: -2\n             z: -2\n"
         "         Ctr x:  2\n             y:  0\n             z:  0\n"
         "   */\n"},
    // Variables are set again from zero for the rehearsal and the real pass.
    {"variables across strands", "N = N + 1\nN, 0, 0, 1\n\nN = N + 1\nN, 0, 0, 1\n", {"/m"},
     texture +
         "#declare YourThing = union {\n"
         "   sphere { <1, 0, 0>, 1 }\n"
         "   sphere { <2, 0, 0>, 1 }\n" +
         textureEnd},
};

// Converts each dot text in full and compares the scene after its header. A differing text lets
// the loop go on to the next case, but a failed conversion ends the whole test.
TEST(PovRay37Conversion, WritesEachSceneToTheByte) {
  for (const ConversionCase& c : conversionCases) {
    SCOPED_TRACE(c.name);
    const testing::Conversion result = convertText(c.dots, optionsWith(c.flags));
    // Without a finished scene the comparisons below would say little, so the console text is
    // shown as the reason instead.
    ASSERT_FALSE(result.failed) << result.console;
    // The next check leaves the header out, so this one makes sure that a comment really opens the
    // scene. It looks at the first two characters only; an empty scene gives an empty string and
    // fails here.
    EXPECT_EQ(result.scene.substr(0, 2), "//") << "the header comes first";
    // The 4 depends on the length of the header and has to change with it. The comparison runs to
    // the end of the scene, so stray text after the object fails too.
    EXPECT_EQ(linesFrom(result.scene, 4), c.expected);
  }
}

// A file with strands is read twice, in a rehearsal and in the real pass, so an error could be
// printed by both. The faulty line stands in the second strand, after a break, and leaves its
// parenthesis open.
TEST(PovRay37Conversion, AnErrorInAFileWithStrandsIsReportedOnce) {
  const testing::Conversion result =
      convertText("0 0 0 1\n1 0 0 1\n\n2 0 0 1\n3, 0, (0, 1\n", optionsWith({}));
  ASSERT_TRUE(result.failed);
  const std::string message = "ZELK ERR: Ooops, unbalanced parentheses";
  const std::size_t first = result.console.find(message);
  // This has to stop the test. Without a first hit, `first + 1` would wrap round to 0, the second
  // search would find nothing either, and the last check would pass although no message had been
  // printed.
  ASSERT_NE(first, std::string::npos) << result.console;
  // Starting one character past the first hit skips that one, so only a second message can be
  // found.
  EXPECT_EQ(result.console.find(message, first + 1), std::string::npos) << result.console;
}

// Checks a long file by count and by its end instead of writing out the whole scene. The count
// shows that no strand was lost, joined to another or written empty; the end shows that the last
// one is complete.
TEST(PovRay37Conversion, ManyStrandsKeepOneUnionEach) {
  // Strands of two dots each, cut apart: a union per strand, none empty.
  std::string dots;
  // The coordinates searched for at the end depend on this number: the last strand starts at 3 *
  // 1999 = 5997 and ends at 5998.
  const int strands = 2000;
  // Strand i has its dots at 3i and 3i + 1, so neither a sphere nor a cylinder repeats an earlier
  // one and gets left out. The last strand is followed by a blank line too, which must not open
  // another strand.
  for (int i = 0; i < strands; ++i)
    dots += std::to_string(i * 3) + " 0 0 1\n" + std::to_string(i * 3 + 1) + " 0 0 1\n\n";
  // /m cuts the chain at the breaks. Without it each strand after the first would open with a
  // cylinder from the dot before, such as <1, 0, 0> to <3, 0, 0>, and the text looked for below
  // would not match.
  const testing::Conversion result = convertText(dots, optionsWith({"/m"}));
  ASSERT_FALSE(result.failed) << result.console;
  std::size_t unions = 0;
  // Counts the outer union and the nested ones alike, since the searched text leaves out the
  // indentation. Each search starts one character after the last hit, so the loop moves on and
  // ends at npos.
  for (std::size_t at = result.scene.find("union {"); at != std::string::npos;
       at = result.scene.find("union {", at + 1))
    ++unions;
  // One union for each strand and one for the object around them: 2001.
  EXPECT_EQ(unions, static_cast<std::size_t>(strands) + 1);
  // The object's texture must follow the last strand directly, which also rules out an empty union
  // made from the blank line at the end of the file.
  EXPECT_NE(result.scene.find("   union {\n      sphere { <5997, 0, 0>, 1 }\n"
                              "      cylinder { <5997, 0, 0>, <5998, 0, 0>, 1 }\n"
                              "      sphere { <5998, 0, 0>, 1 }\n   }\n" +
                              textureEnd),
            std::string::npos);
}

}  // namespace
}  // namespace zelk
