/*
 * Works out the n by n block that hq2x, hq3x and hq4x give for a 3x3 window, and builds windows
 * that provoke chosen cases. Rules are written down for a few pixels only; rule() carries them to
 * the rest of the block through the eight symmetries of the square and can report derivations that
 * disagree. block() turns a window into a pattern with patternOf(), looks up the rules for it and
 * runs evaluate() on each. synthesise() goes the other way, from a pattern and edge test results
 * to a window. Neighbours are numbered 1 to 9 in reading order, 5 being the centre.
 */
#include "hqxoracle.h"

#include <QStringList>

#include <bitset>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

namespace Oracle {

namespace {

// ---- geometry ------------------------------------------------------------

struct Symmetry {
    int a, b, c, d; // (x, y) -> (a x + b y, c x + d y), y pointing down
    const char* name;
};

// The order matters: hq3xEdge() uses entry 4 as the left-right mirror, and transformImage() and
// symmetryName() take indices into this table. Every matrix leaves the origin in place, so
// coordinates have to be centred before apply() sees them.
const Symmetry symmetries[symmetryCount] = {
    {1, 0, 0, 1, "identity"},
    {0, -1, 1, 0, "quarter turn clockwise"},
    {-1, 0, 0, -1, "half turn"},
    {0, 1, -1, 0, "quarter turn anticlockwise"},
    {-1, 0, 0, 1, "mirror left-right"},
    {1, 0, 0, -1, "mirror top-bottom"},
    {0, 1, 1, 0, "mirror in the main diagonal"},
    {0, -1, -1, 0, "mirror in the other diagonal"},
};

void apply(const Symmetry& s, int x, int y, int* outX, int* outY)
{
    *outX = s.a * x + s.b * y;
    *outY = s.c * x + s.d * y;
}

// Offsets run from -1 to 1. The pixel to the right, (1, 0), gives 1 * 3 + 2 + 1 = 6.
int neighbourAt(int dx, int dy) { return (dy + 1) * 3 + (dx + 1) + 1; }

// The clockwise quarter turn takes w2 at (0, -1) to (1, 0), which is w6. The centre maps to itself
// and, the matrices being invertible, no other neighbour can land on it, so the eight others stay
// valid arguments for bitValue().
int moveNeighbour(const Symmetry& s, int k)
{
    const int dx = (k - 1) % 3 - 1, dy = (k - 1) / 3 - 1;
    int x, y;
    apply(s, dx, dy, &x, &y);
    return neighbourAt(x, y);
}

// The centre has no bit, so the values go from 8 for w4 straight to 16 for w6; at() throws for 5.
int bitValue(int k)
{
    static const std::map<int, int> values = {{1, 1}, {2, 2}, {3, 4}, {4, 8}, {6, 16}, {7, 32}, {8, 64}, {9, 128}};
    return values.at(k);
}

const int others[8] = {1, 2, 3, 4, 6, 7, 8, 9};

// The pattern as the canonical rule sees it when its neighbour k stands where
// the symmetry puts it.
unsigned seenPattern(const Symmetry& s, unsigned pattern)
{
    // If only w6 differs, the pattern is 16; under the clockwise quarter turn canonical w2 stands
    // at w6, so the rule sees pattern 2.
    unsigned seen = 0;
    for (int k : others)
        if (pattern & bitValue(moveNeighbour(s, k)))
            seen |= bitValue(k);
    return seen;
}

// Counterpart of seenPattern(): the neighbours named by a canonical rule are moved to where they
// stand in the real window. Both calls need the same symmetry, or the means would name the wrong
// pixels.
Rule moveRule(const Symmetry& s, Rule r)
{
    // A testA of 0 marks a rule without a test, and 0 is no neighbour that could be moved.
    if (r.testA) {
        r.testA = moveNeighbour(s, r.testA);
        r.testB = moveNeighbour(s, r.testB);
    }
    for (Mean* m : {&r.different, &r.similar})
        for (Term& t : *m)
            t.neighbour = moveNeighbour(s, t.neighbour);
    return r;
}

bool has(unsigned pattern, int k) { return pattern & bitValue(k); }

bool listed(unsigned pattern, std::initializer_list<unsigned> list)
{
    for (unsigned p : list)
        if (p == pattern)
            return true;
    return false;
}

Rule R(const char* text) { return parseRule(QString::fromLatin1(text)); }

// ---- hq2x: the top-left pixel ----------------------------------------------

Rule hq2xTopLeft(unsigned p)
{
    // w6, w8 and w9 count only through the pattern lists. The order of the returns matters, since
    // each one narrows what the later lines may take for granted.
    const bool b1 = has(p, 1), b2 = has(p, 2), b3 = has(p, 3), b4 = has(p, 4), b7 = has(p, 7);
    if (!b2 && !b4)
        return R("2:1:1 w5 w2 w4");
    if (!b2 && b4 && !b1)
        return R("2:1:1 w5 w1 w2");
    if (b2 && !b4 && !b1)
        return R("2:1:1 w5 w1 w4");
    // This list and the one for w2 below mirror each other in the main diagonal: 73 (w1, w4, w8)
    // becomes 19 (w1, w2, w6). That mirror leaves the top-left pixel in place, so rule() derives
    // it both ways and an edit to one list alone shows up as a disagreement.
    if (!b2 && b4 && b1)
        return listed(p, {73, 77, 105, 109, 125}) ? R("test w8 w4: 3:1 w5 w2 / 5:2:1 w5 w4 w2") : R("3:1 w5 w2");
    if (b2 && !b4 && b1)
        return listed(p, {19, 23, 51, 55, 119}) ? R("test w2 w6: 3:1 w5 w4 / 5:2:1 w5 w2 w4") : R("3:1 w5 w4");
    // The returns above handle every pattern with w2 or w4 clear, so both are set from here on.
    if (b1) {
        if (b3 && b7)
            return R("test w4 w2: copy w5 / 14:1:1 w5 w2 w4");
        if (listed(p, {15, 43, 143, 171, 187, 207}))
            return R("test w4 w2: copy w5 / 2:3:3 w5 w2 w4");
        return R("test w4 w2: copy w5 / 2:1:1 w5 w2 w4");
    }
    // With w2 and w4 set and w1 clear, 32 patterns remain. The five lists below hold 10, 2, 2, 4
    // and 14 of them without overlap, so a pattern dropped from its list would end in qFatal().
    if (listed(p, {30, 62, 106, 110, 126, 190, 222, 238, 250, 254}))
        return R("3:1 w5 w1");
    if (listed(p, {26, 74}))
        return R("test w4 w2: copy w5 / 2:1:1 w5 w2 w4");
    if (listed(p, {10, 138}))
        return R("test w4 w2: 3:1 w5 w1 / 2:1:1 w5 w2 w4");
    if (listed(p, {14, 42, 142, 170}))
        return R("test w4 w2: 3:1 w5 w1 / 2:3:3 w5 w2 w4");
    if (listed(p, {46, 58, 78, 90, 94, 122, 154, 158, 174, 186, 202, 206, 218, 234}))
        return R("test w4 w2: 3:1 w5 w1 / 6:1:1 w5 w2 w4");
    qFatal("hq2x: pattern %u falls through every rule", p);
    return Rule{};
}

// ---- hq3x: the corner pixel 00 and the edge pixel 01 -------------------------

// Looks a code up in a grid given as eight rows of eight whitespace-separated codes.
QString gridCode(const char* const rows[8], const unsigned rowValues[8], const unsigned columnValues[8],
                 unsigned row, unsigned column)
{
    // Callers mask the pattern to the three bits that each value array enumerates, so both
    // searches find a match. The arrays and the masks must be changed together.
    int r = -1, c = -1;
    for (int i = 0; i < 8; ++i) {
        if (rowValues[i] == row)
            r = i;
        if (columnValues[i] == column)
            c = i;
    }
    // Shorter codes are padded with spaces to line up the columns, so empty parts must be skipped
    // to get exactly eight codes.
    const QStringList codes = QString::fromLatin1(rows[r]).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    Q_ASSERT(codes.size() == 8);
    return codes.at(c);
}

QString cornerKind(unsigned p)
{
    const bool b1 = has(p, 1), b2 = has(p, 2), b4 = has(p, 4);
    if (!b2 && !b4)
        return QStringLiteral("T");
    // Takes the cases with w1 clear, which lets the next two returns assume that w1 is set.
    if (b2 != b4 && !b1)
        return QStringLiteral("D");
    if (b4 && !b2)
        return listed(p, {73, 77, 105, 109, 125}) ? QStringLiteral("exception") : QStringLiteral("U");
    if (b2 && !b4)
        return listed(p, {19, 23, 51, 55, 119}) ? QStringLiteral("exception") : QStringLiteral("L");
    // Reached only with both w2 and w4 set, which is what the table in hq3xCorner() relies on.
    return QStringLiteral("grid");
}

// A single letter is a rule without a test. In a pair the side for differing pixels comes first:
// "D/S" becomes "test w4 w2: 3:1 w5 w1 / 2:7:7 w5 w2 w4".
Rule hq3xCornerCode(const QString& code)
{
    static const std::map<QChar, const char*> entries = {
        {QLatin1Char('T'), "2:1:1 w5 w2 w4"}, {QLatin1Char('D'), "3:1 w5 w1"}, {QLatin1Char('U'), "3:1 w5 w2"},
        {QLatin1Char('L'), "3:1 w5 w4"},      {QLatin1Char('S'), "2:7:7 w5 w2 w4"}, {QLatin1Char('H'), "1:1 w2 w4"},
        {QLatin1Char('C'), "copy w5"},
    };
    if (code.size() == 1)
        return R(entries.at(code.at(0)));
    const QStringList sides = code.split(QLatin1Char('/'));
    return parseRule(QStringLiteral("test w4 w2: %1 / %2")
                         .arg(QLatin1String(entries.at(sides.at(0).at(0))), QLatin1String(entries.at(sides.at(1).at(0)))));
}

Rule hq3xCorner(unsigned p)
{
    const QString kind = cornerKind(p);
    if (kind == QLatin1String("T"))
        return R("2:1:1 w5 w2 w4");
    if (kind == QLatin1String("D"))
        return R("3:1 w5 w1");
    if (kind == QLatin1String("U"))
        return R("3:1 w5 w2");
    if (kind == QLatin1String("L"))
        return R("3:1 w5 w4");
    // An exception has exactly one of w2 and w4 set, so looking at w4 is enough to choose between
    // the two mirrored rules.
    if (kind == QLatin1String("exception"))
        return has(p, 4) ? R("test w8 w4: 3:1 w5 w2 / 2:1:1 w5 w2 w4") : R("test w2 w6: 3:1 w5 w4 / 2:1:1 w5 w2 w4");
    static const unsigned rowValues[8] = {0, 1, 4, 5, 32, 33, 36, 37};       // w1, w3, w7
    static const unsigned columnValues[8] = {0, 16, 64, 80, 128, 144, 192, 208}; // w6, w8, w9
    static const char* const rows[8] = {
        "D/S C/S C/S D/T D/S D/T D/T D/T",
        "C/S C/S C/S C/S C/S C/S C/S C/S",
        "D/H D   D/T D/T D/H D/T D/T D",
        "C/H C/S C/S C/S C/H C/S C/H C/S",
        "D/H D/T D   D/T D/H D/T D/T D",
        "C/H C/S C/S C/S C/H C/H C/S C/S",
        "D/T D   D   D   D/T D   D   D",
        "C/T C/T C/T C/T C/T C/T C/T C/T",
    };
    // The 10 stands for the bits of w2 and w4. With the masks 37 and 208 it covers all eight bits,
    // so the table loses nothing. Pattern 27 has row value 1 and column value 16, which gives
    // "C/S".
    Q_ASSERT(p == 10 + (p & 37) + (p & 208));
    return hq3xCornerCode(gridCode(rows, rowValues, columnValues, p & 37, p & 208));
}

// The first letter chooses the pair to test, the second the mean for a similar pair; a differing
// pair copies the centre. "lE" becomes "test w4 w2: copy w5 / 7:1 w5 w2".
Rule hq3xEdgeCode(const QString& code)
{
    if (code == QLatin1String("C"))
        return R("copy w5");
    static const std::map<QChar, const char*> entries = {
        {QLatin1Char('U'), "3:1 w5 w2"}, {QLatin1Char('E'), "7:1 w5 w2"}, {QLatin1Char('N'), "3:1 w2 w5"}};
    const char* pair = code.at(0) == QLatin1Char('l') ? "w4 w2" : "w2 w6";
    return parseRule(QStringLiteral("test %1: copy w5 / %2").arg(QLatin1String(pair), QLatin1String(entries.at(code.at(1)))));
}

QString hq3xEdgeGrid(unsigned p)
{
    static const unsigned rowValues[8] = {0, 1, 4, 5, 16, 17, 20, 21};          // w1, w3, w6
    static const unsigned columnValues[8] = {0, 32, 64, 96, 128, 160, 192, 224}; // w7, w8, w9
    static const char* const rows[8] = {
        "lE lU lE C  lE lU C  C",
        "lE lU lE lE lE lU lE lE",
        "lN C  C  C  lN C  C  C",
        "lN C  lE C  lN C  lN C",
        "C  C  C  C  C  C  C  C",
        "lE lE lE lE lE lU lE lE",
        "rE rE rE rE rE rU rE rE",
        "C  C  C  lE C  C  rE C",
    };
    // The grid covers only patterns with w2 and w4 set; the masks 21 and 224 account for the other
    // six bits.
    Q_ASSERT(p == 10 + (p & 21) + (p & 224));
    return gridCode(rows, rowValues, columnValues, p & 21, p & 224);
}

Rule hq3xEdge(unsigned p)
{
    const bool b2 = has(p, 2), b4 = has(p, 4), b6 = has(p, 6);
    if (!b2)
        return R("3:1 w5 w2");
    if (!b4 && !b6)
        return R("copy w5");
    if (b4)
        return hq3xEdgeCode(hq3xEdgeGrid(p));
    // Here w6 is set and w4 clear, but the grid needs w4. The left-right mirror exchanges them and
    // leaves this pixel in place, after which the side letter is switched back. Pattern 18 is
    // looked up as 10, whose "lE" turns into "rE", a test of w2 against w6.
    QString code = hq3xEdgeGrid(seenPattern(symmetries[4], p));
    // "C" has no side letter and must pass through unchanged.
    if (code != QLatin1String("C"))
        code[0] = code.at(0) == QLatin1Char('l') ? QLatin1Char('r') : QLatin1Char('l');
    return hq3xEdgeCode(code);
}

// ---- hq4x: the shapes of the top-left quadrant -----------------------------

struct ShapeRows {
    char name;
    const char* test;         // "" when untested
    const char* different[4]; // roles 00, 01, 10, 11 (the only row of an untested shape)
    // Null pointers for an untested shape; hq4xRole() returns before it would read them.
    const char* similar[4];
};

// B and C, D and F, E and G, L and M, and O and P are mirror images in the main diagonal: w2 and
// w4 trade places, w6 and w8 likewise, and roles 01 and 10 are swapped. The other shapes are their
// own mirror images. Breaking this makes the two derivations in rule() differ.
const ShapeRows shapes[] = {
    {'A', "", {"2:1:1 w5 w2 w4", "5:2:1 w5 w2 w4", "5:2:1 w5 w4 w2", "6:1:1 w5 w2 w4"}, {}},
    {'B', "", {"5:3 w5 w1", "3:1 w5 w1", "5:2:1 w5 w4 w1", "7:1 w5 w1"}, {}},
    {'C', "", {"5:3 w5 w1", "5:2:1 w5 w2 w1", "3:1 w5 w1", "7:1 w5 w1"}, {}},
    {'D', "", {"5:3 w5 w4", "7:1 w5 w4", "5:3 w5 w4", "7:1 w5 w4"}, {}},
    {'E', "w2 w6", {"5:3 w5 w4", "7:1 w5 w4", "5:3 w5 w4", "7:1 w5 w4"},
     {"3:1 w5 w2", "3:1 w2 w5", "5:3 w5 w4", "7:1 w5 w4"}},
    {'F', "", {"5:3 w5 w2", "5:3 w5 w2", "7:1 w5 w2", "7:1 w5 w2"}, {}},
    {'G', "w8 w4", {"5:3 w5 w2", "5:3 w5 w2", "7:1 w5 w2", "7:1 w5 w2"},
     {"3:1 w5 w4", "5:3 w5 w2", "3:1 w4 w5", "7:1 w5 w2"}},
    {'H', "w4 w2", {"copy w5", "copy w5", "copy w5", "copy w5"}, {"1:1 w2 w4", "1:1 w2 w5", "1:1 w4 w5", "copy w5"}},
    {'I', "w4 w2", {"5:3 w5 w1", "3:1 w5 w1", "3:1 w5 w1", "7:1 w5 w1"},
     {"2:1:1 w5 w2 w4", "3:1 w5 w2", "3:1 w5 w4", "copy w5"}},
    {'J', "", {"5:3 w5 w1", "3:1 w5 w1", "3:1 w5 w1", "7:1 w5 w1"}, {}},
    {'K', "w4 w2", {"copy w5", "copy w5", "copy w5", "copy w5"}, {"2:1:1 w5 w2 w4", "copy w5", "copy w5", "copy w5"}},
    {'L', "w4 w2", {"copy w5", "copy w5", "copy w5", "copy w5"},
     {"1:1 w2 w4", "2:1:1 w2 w4 w5", "5:3 w4 w2", "6:1:1 w5 w2 w4"}},
    {'M', "w4 w2", {"copy w5", "copy w5", "copy w5", "copy w5"},
     {"1:1 w2 w4", "5:3 w2 w4", "2:1:1 w4 w2 w5", "6:1:1 w5 w2 w4"}},
    {'N', "w4 w2", {"5:3 w5 w1", "3:1 w5 w1", "3:1 w5 w1", "7:1 w5 w1"},
     {"1:1 w2 w4", "1:1 w2 w5", "1:1 w4 w5", "copy w5"}},
    {'O', "w4 w2", {"5:3 w5 w1", "3:1 w5 w1", "3:1 w5 w1", "7:1 w5 w1"},
     {"1:1 w2 w4", "2:1:1 w2 w4 w5", "5:3 w4 w2", "6:1:1 w5 w2 w4"}},
    {'P', "w4 w2", {"5:3 w5 w1", "3:1 w5 w1", "3:1 w5 w1", "7:1 w5 w1"},
     {"1:1 w2 w4", "5:3 w2 w4", "2:1:1 w4 w2 w5", "6:1:1 w5 w2 w4"}},
};

// Row: w6 = 1, w7 = 2, w8 = 4, w9 = 8; column: w1 = 1, w2 = 2, w3 = 4, w4 = 8.
const char* const shapeRows[16] = {
    "A A B D A A B D C F N H C F P M",
    "A A B E A A B E C F H H C F J H",
    "A A B D A A B D C F O L C F I K",
    "A A B E A A B E C F I H C F J K",
    "A A B D A A B D C G H H C G I H",
    "A A B D A A B D C F I H C F I H",
    "A A B D A A B D C G J H C G J K",
    "A A B D A A B E C F I H C G J K",
    "A A B D A A B D C F N H C F P M",
    "A A B D A A B D C F I H C F I H",
    "A A B D A A B D C F O L C F I K",
    "A A B D A A B D C F I L C F J K",
    "A A B D A A B D C F I H C F I M",
    "A A B D A A B D C F I H C F J H",
    "A A B D A A B D C F I H C F J K",
    "A A B D A A B D C F J H C F J K",
};

// The role is row * 2 + column within the quadrant, so role 2 is the pixel just below the corner.
Rule hq4xRole(unsigned p, int role)
{
    const char name = hq4xShape(p);
    for (const ShapeRows& s : shapes) {
        if (s.name != name)
            continue;
        if (!*s.test)
            return R(s.different[role]);
        return parseRule(QStringLiteral("test %1: %2 / %3")
                             .arg(QLatin1String(s.test), QLatin1String(s.different[role]), QLatin1String(s.similar[role])));
    }
    qFatal("hq4x: no shape %c", name);
    return Rule{};
}

// ---- canonical pixels of each filter -----------------------------------------

struct Canonical {
    int row, column;
    // Expects the pattern as returned by seenPattern(), not the one of the real window.
    std::function<Rule(unsigned)> rule;
};

// The pixels are chosen so that the symmetries reach the whole block: a corner for 2; a corner, an
// edge and the centre for 3; a full quadrant for 4. Any n besides 2 and 3 takes the quadrant
// branch.
std::vector<Canonical> canonicalPixels(int n)
{
    if (n == 2)
        return {{0, 0, hq2xTopLeft}};
    if (n == 3)
        return {{0, 0, hq3xCorner}, {0, 1, hq3xEdge}, {1, 1, [](unsigned) { return R("copy w5"); }}};
    std::vector<Canonical> roles;
    // The lambda captures role by value because it is called after this loop has ended.
    for (int role = 0; role < 4; ++role)
        roles.push_back({role / 2, role % 2, [role](unsigned p) { return hq4xRole(p, role); }});
    return roles;
}

// Adds up repeated neighbours and sorts by number, so the order of terms does not affect a
// comparison. Weights are not reduced to lowest terms: 2:2 and 1:1 remain different means.
std::map<int, int> weightsByNeighbour(const Mean& m)
{
    std::map<int, int> w;
    for (const Term& t : m)
        w[t.neighbour] += t.weight;
    return w;
}

// Writes a mean in the notation parseRule() reads. A single term prints as a copy, since its
// weight cancels out in the division.
QString meanText(const Mean& m)
{
    QStringList weights, names;
    for (const Term& t : m) {
        weights << QString::number(t.weight);
        names << QStringLiteral("w%1").arg(t.neighbour);
    }
    if (m.size() == 1)
        return QStringLiteral("copy ") + names.join(QLatin1Char(' '));
    return weights.join(QLatin1Char(':')) + QLatin1Char(' ') + names.join(QLatin1Char(' '));
}

bool sameMean(const Mean& a, const Mean& b) { return weightsByNeighbour(a) == weightsByNeighbour(b); }

// Rounds towards minus infinity, where integer division would round towards zero: -1 over 4 gives
// -1, not 0. yuvOf() needs this because its colour differences can be negative.
int floorDiv(int value, int divisor) { return int(std::floor(double(value) / divisor)); }

struct Yuv {
    int y, u, v;
};

// Alpha is not read. Y is a quarter of the channel sum, so white gives 765 / 4 = 191 and not 255;
// the limits in colourDiffers() are on this scale.
Yuv yuvOf(uint32_t p)
{
    const int r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
    return {floorDiv(r + g + b, 4), 128 + floorDiv(r - b, 4), 128 + floorDiv(2 * g - r - b, 8)};
}

// Keeps the top five bits of red and blue and the top six of green, and clears alpha. 0x7A8669
// becomes 0x788468.
uint32_t reduced(uint32_t p) { return p & 0x00F8FCF8u; }

} // namespace

Rule parseRule(const QString& text)
{
    Rule r;
    // In a tested rule the first colon ends the pair; those inside the weights come later.
    const int colon = text.indexOf(QLatin1Char(':'));
    if (text.startsWith(QLatin1String("test "))) {
        const QStringList pair = text.mid(5, colon - 5).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QStringList sides = text.mid(colon + 1).split(QLatin1Char('/'));
        Q_ASSERT(pair.size() == 2 && sides.size() == 2);
        r.testA = pair.at(0).mid(1).toInt();
        r.testB = pair.at(1).mid(1).toInt();
        // Each side is itself a rule without a test, so the recursion goes one level deep and
        // leaves the parsed mean in different.
        r.different = parseRule(sides.at(0).trimmed()).different;
        r.similar = parseRule(sides.at(1).trimmed()).different;
        return r;
    }
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A copy names no weights, so it gets a single weight of 1 and evaluate() needs no special
    // case for it.
    const QStringList weights = words.at(0) == QLatin1String("copy") ? QStringList{QStringLiteral("1")}
                                                                     : words.at(0).split(QLatin1Char(':'));
    Q_ASSERT(weights.size() == words.size() - 1);
    // "5:2:1 w5 w4 w2" yields the terms (5, 5), (2, 4) and (1, 2), weight first and neighbour
    // second.
    for (int i = 0; i < weights.size(); ++i)
        r.different.push_back({weights.at(i).toInt(), words.at(i + 1).mid(1).toInt()});
    // Without a test both sides hold the same mean, so a side taken from either field is right.
    r.similar = r.different;
    return r;
}

QString ruleText(const Rule& rule)
{
    if (!rule.testA)
        return meanText(rule.different);
    return QStringLiteral("test w%1 w%2: %3 / %4")
        .arg(rule.testA)
        .arg(rule.testB)
        .arg(meanText(rule.different), meanText(rule.similar));
}

// Compares what the rules do, not how they are written. A test whose two sides have equal means
// cannot change the result and counts as no test; the order of the tested pair is ignored because
// colourDiffers() is symmetric.
bool sameRule(const Rule& a, const Rule& b)
{
    const bool aTested = a.testA && !sameMean(a.different, a.similar);
    const bool bTested = b.testA && !sameMean(b.different, b.similar);
    if (aTested != bTested)
        return false;
    if (!aTested)
        return sameMean(a.different, b.different);
    const bool samePair = (a.testA == b.testA && a.testB == b.testB) || (a.testA == b.testB && a.testB == b.testA);
    return samePair && sameMean(a.different, b.different) && sameMean(a.similar, b.similar);
}

// The limits are exclusive. Black against 0x404040 gives a Y distance of 192 / 4 = 48 and does not
// differ, while 0x444444 gives 51 and does.
bool colourDiffers(uint32_t p, uint32_t q)
{
    const Yuv a = yuvOf(p), b = yuvOf(q);
    return std::abs(a.y - b.y) > 48 || std::abs(a.u - b.u) > 7 || std::abs(a.v - b.v) > 6;
}

// Compares full colours, unlike the edge tests in evaluate(), which use reduced ones. A neighbour
// that differs from the centre in alpha alone leaves its bit clear.
unsigned patternOf(const Window& w)
{
    unsigned pattern = 0;
    for (int k : others)
        if (w[k] != w[5] && colourDiffers(w[5], w[k]))
            pattern |= bitValue(k);
    return pattern;
}

uint32_t evaluate(const Rule& rule, const Window& w)
{
    // Edge tests run on reduced colours, so two pixels that differ only in the dropped low bits
    // count as similar. edgeOutcomes() has to reduce in the same way to predict the side taken
    // here.
    const bool different = rule.testA && colourDiffers(reduced(w[rule.testA]), reduced(w[rule.testB]));
    const Mean& m = different || !rule.testA ? rule.different : rule.similar;
    int divisor = 0;
    for (const Term& t : m)
        divisor += t.weight;
    uint32_t out = 0;
    for (int shift : {24, 16, 8, 0}) {
        int sum = 0;
        for (const Term& t : m) {
            // Alpha is averaged from the full pixel because reduced() clears it, while the colour
            // channels use reduced values. Even a plain copy therefore loses the low colour bits
            // but keeps its alpha.
            const uint32_t source = shift == 24 ? w[t.neighbour] : reduced(w[t.neighbour]);
            sum += t.weight * int((source >> shift) & 0xFF);
        }
        // The division truncates: a 3:1 mean of alphas 0xFF and 0 is 765 / 4 = 191. A weighted
        // mean of bytes cannot exceed 255, so no channel spills into the next.
        out |= uint32_t(sum / divisor) << shift;
    }
    return out;
}

// Collects every way a canonical pixel can land on the requested one, and each pixel is reached at
// least twice. The first derivation is returned even if another differs; disagreement may be null
// and is written only on a mismatch, with all derivations listed.
Rule rule(int n, unsigned pattern, int row, int column, QString* disagreement)
{
    std::vector<Rule> found;
    QStringList seen;
    for (const Canonical& c : canonicalPixels(n)) {
        for (const Symmetry& s : symmetries) {
            int x, y;
            // Doubled coordinates put the origin at the centre of the block without fractions. For
            // n = 3 the edge pixel in row 0, column 1 is (0, -2); the clockwise quarter turn makes
            // it (2, 0), which is row 1, column 2.
            apply(s, 2 * c.column - (n - 1), 2 * c.row - (n - 1), &x, &y);
            if ((x + n - 1) / 2 != column || (y + n - 1) / 2 != row)
                continue;
            // The pattern is brought into the canonical orientation first, then the resulting rule
            // is moved back out with the same symmetry.
            const Rule r = moveRule(s, c.rule(seenPattern(s, pattern)));
            found.push_back(r);
            seen << QStringLiteral("%1: %2").arg(QLatin1String(s.name), ruleText(r));
        }
    }
    Q_ASSERT(!found.empty());
    for (const Rule& r : found)
        if (!sameRule(r, found.front()) && disagreement)
            *disagreement = seen.join(QStringLiteral("; "));
    return found.front();
}

// Returns the pixels row by row, n * n in all.
std::vector<uint32_t> block(int n, const Window& w)
{
    static std::map<std::pair<int, unsigned>, std::vector<Rule>> rules;
    const unsigned pattern = patternOf(w);
    std::vector<Rule>& known = rules[{n, pattern}];
    // An empty entry was just created by the lookup, so its rules are derived once and reused for
    // later windows with the same n and pattern.
    if (known.empty())
        for (int row = 0; row < n; ++row)
            for (int column = 0; column < n; ++column)
                known.push_back(rule(n, pattern, row, column));
    std::vector<uint32_t> out;
    for (const Rule& r : known)
        out.push_back(evaluate(r, w));
    return out;
}

// Bit i is set when some pixel of the block depends on pair i. The pairs are in the same order as
// in edgeOutcomes(), so the two masks can be combined directly.
unsigned testsOfBlock(int n, unsigned pattern)
{
    unsigned used = 0;
    const int pairs[4][2] = {{4, 2}, {2, 6}, {6, 8}, {8, 4}};
    for (int row = 0; row < n; ++row)
        for (int column = 0; column < n; ++column) {
            const Rule r = rule(n, pattern, row, column);
            // A test between equal means never shows in the output, so it does not count as used;
            // sameRule() applies the same criterion.
            if (!r.testA || sameMean(r.different, r.similar))
                continue;
            for (int i = 0; i < 4; ++i)
                if ((r.testA == pairs[i][0] && r.testB == pairs[i][1]) || (r.testA == pairs[i][1] && r.testB == pairs[i][0]))
                    used |= 1u << i;
        }
    return used;
}

QString hq3xCornerCase(unsigned pattern) { return cornerKind(pattern); }

// The high four bits choose the row and the low four the column: pattern 10 is row 0, column 10,
// shape N.
char hq4xShape(unsigned pattern)
{
    const QStringList letters = QString::fromLatin1(shapeRows[pattern >> 4]).split(QLatin1Char(' '));
    Q_ASSERT(letters.size() == 16);
    return letters.at(int(pattern & 15)).at(0).toLatin1();
}

unsigned edgeOutcomes(const Window& w)
{
    const int pairs[4][2] = {{4, 2}, {2, 6}, {6, 8}, {8, 4}};
    unsigned outcomes = 0;
    for (int i = 0; i < 4; ++i)
        if (colourDiffers(reduced(w[pairs[i][0]]), reduced(w[pairs[i][1]])))
            outcomes |= 1u << i;
    return outcomes;
}

namespace {

constexpr std::size_t poolSize = 400;
using Set = std::bitset<poolSize>;

// The first member at or after `from`, wrapping round; poolSize when empty.
std::size_t firstFrom(const Set& set, std::size_t from)
{
    for (std::size_t i = 0; i < poolSize; ++i) {
        const std::size_t k = (from + i) % poolSize;
        if (set[k])
            return k;
    }
    return poolSize;
}

} // namespace

// Searches a fixed pool of colours for nine pixels with the given pattern and edge test results,
// in the bit order of edgeOutcomes(). variant is 0 to 2 and selects the centre colour. False can
// also mean that this pool and search order held no solution; if the search fails, out is left
// untouched.
bool synthesise(unsigned pattern, unsigned outcomes, int variant, Window* out)
{
    // Candidate colours around the centre: a common shift moves Y, small
    // per-channel offsets move U and V; low bits are set so reduction shows.
    struct Pool {
        uint32_t centre = 0;
        std::vector<uint32_t> colours;
        // Compared in full colour, as patternOf() does, whereas the two tables below use reduced
        // colours like the edge tests.
        Set differsFromCentre;
        std::vector<Set> differs; // reduced colours differ
        std::vector<Set> same;    // reduced colours equal
    };
    static Pool pools[3];
    static const uint32_t centres[3] = {0x7A8669, 0xE3EFD9, 0x221A2D};
    Pool& pool = pools[variant];
    if (pool.colours.empty()) {
        pool.centre = centres[variant];
        // A fixed seed for each variant makes the pool, and so every window, the same from run to
        // run.
        uint32_t seed = 12345u + uint32_t(variant) * 7919u;
        auto next = [&seed](int range) {
            seed = seed * 1103515245u + 12345u;
            // Yields a value from -range to range inclusive.
            return int((seed >> 8) % uint32_t(2 * range + 1)) - range;
        };
        while (pool.colours.size() < poolSize) {
            // Three of every five places in the pool go to colours with a small spread, the other
            // two to a wide one.
            const int shift = next(130), spread = pool.colours.size() % 5 < 3 ? 14 : 40;
            uint32_t c = 0;
            for (int channel = 16; channel >= 0; channel -= 8) {
                const int v = int((pool.centre >> channel) & 0xFF) + shift + next(spread);
                c |= uint32_t(v < 0 ? 0 : v > 255 ? 255 : v) << channel;
            }
            // Candidates equal to the centre after reduction are rejected, so later steps need
            // only keep the neighbours distinct from one another.
            if (reduced(c) != reduced(pool.centre))
                pool.colours.push_back(c);
        }
        pool.differs.resize(poolSize);
        pool.same.resize(poolSize);
        for (std::size_t i = 0; i < poolSize; ++i) {
            pool.differsFromCentre[i] = colourDiffers(pool.centre, pool.colours[i]);
            for (std::size_t j = 0; j < poolSize; ++j) {
                pool.differs[i][j] = colourDiffers(reduced(pool.colours[i]), reduced(pool.colours[j]));
                pool.same[i][j] = reduced(pool.colours[i]) == reduced(pool.colours[j]);
            }
        }
    }
    // Keeps the candidates that set bit k of the pattern, or leave it clear, as requested.
    const auto fitting = [&](int k) { return has(pattern, k) ? pool.differsFromCentre : ~pool.differsFromCentre; };
    // Candidates whose test against candidate c answers outcome i.
    const auto answering = [&](std::size_t c, int i) {
        return (outcomes & (1u << i)) ? pool.differs[c] : ~pool.differs[c];
    };
    // The starting point depends on the case, so different patterns tend to draw on different
    // parts of the pool while the result stays reproducible.
    const std::size_t start = (pattern * 31u + outcomes * 7u) % poolSize;

    // Edge neighbours around the cycle w2 -(1)- w6 -(2)- w8 -(3)- w4 -(0)- w2.
    std::size_t chosen[10] = {};
    const Set set2 = fitting(2), set4 = fitting(4), set6 = fitting(6), set8 = fitting(8);
    bool found = false;
    for (std::size_t i2 = 0; i2 < poolSize && !found; ++i2) {
        const std::size_t c2 = (start + i2) % poolSize;
        if (!set2[c2])
            continue;
        // same[c] includes c itself, so masking it out bars both the candidate and its duplicates
        // after reduction.
        const Set fours = set4 & answering(c2, 0) & ~pool.same[c2];
        Set eights; // w8 candidates that leave a w4
        for (std::size_t c8 = 0; c8 < poolSize; ++c8)
            if (set8[c8] && !pool.same[c2][c8] && (fours & answering(c8, 3) & ~pool.same[c8]).any())
                eights[c8] = true;
        const Set sixes = set6 & answering(c2, 1) & ~pool.same[c2];
        for (std::size_t i6 = 0; i6 < poolSize && !found; ++i6) {
            const std::size_t c6 = (3 * start + i6) % poolSize;
            if (!sixes[c6])
                continue;
            // eights already guarantees a w4 that suits w2 and w8, though without regard to w6.
            // The w4 lookup can therefore still fail, and then the next w6 is tried.
            const std::size_t c8 = firstFrom(eights & answering(c6, 2) & ~pool.same[c6], 5 * start);
            if (c8 == poolSize)
                continue;
            const std::size_t c4 = firstFrom(fours & answering(c8, 3) & ~pool.same[c8] & ~pool.same[c6], 7 * start);
            if (c4 == poolSize)
                continue;
            chosen[2] = c2, chosen[4] = c4, chosen[6] = c6, chosen[8] = c8;
            found = true;
        }
    }
    if (!found)
        return false;
    // Corner neighbours are only tested against the centre.
    Set taken;
    for (int k : {2, 4, 6, 8})
        taken |= pool.same[chosen[k]];
    // Each corner must match its pattern bit and differ after reduction from all neighbours chosen
    // so far, so that a mean taken from the wrong pixel is likely to show.
    for (int k : {1, 3, 7, 9}) {
        chosen[k] = firstFrom(fitting(k) & ~taken, start * unsigned(k) + 11);
        if (chosen[k] == poolSize)
            return false;
        taken |= pool.same[chosen[k]];
    }

    // Distinct alpha bytes, the extremes among them, rotated from case to case.
    static const uint32_t alphas[9] = {0xFF, 0x00, 0x93, 0x2C, 0xD6, 0x61, 0xB8, 0x17, 0x4A};
    Window w{};
    // As k runs from 1 to 9 the index takes each value modulo 9 once, so all nine alphas are
    // distinct. With the other terms zero, the centre gets entry 5, 0x61. Setting alpha cannot
    // disturb the search result, as yuvOf() ignores it.
    for (int k = 1; k <= 9; ++k)
        w[k] = (k == 5 ? pool.centre : pool.colours[chosen[k]])
             | alphas[(unsigned(k) + pattern + outcomes + unsigned(variant) * 4u) % 9] << 24;
    *out = w;
    // Checks the finished window with the same functions that classify real ones, instead of
    // relying on the search tables.
    return patternOf(w) == pattern && edgeOutcomes(w) == outcomes;
}

QString symmetryName(int s) { return QLatin1String(symmetries[s].name); }

// Moves an image the way moveNeighbour() moves neighbours. The image must hold width * height
// pixels, row by row.
std::vector<uint32_t> transformImage(int s, const std::vector<uint32_t>& image, int width, int height,
                                     int* newWidth, int* newHeight)
{
    const Symmetry& g = symmetries[s];
    // A zero in a means x comes from the old y, as in the quarter turns and diagonal mirrors, so
    // width and height trade places.
    const bool swaps = g.a == 0;
    *newWidth = swaps ? height : width;
    *newHeight = swaps ? width : height;
    std::vector<uint32_t> out(image.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int tx, ty;
            // Doubled, centred coordinates as in rule(), shifted back by the new size. In a 3 by 2
            // image the clockwise quarter turn takes the top-left pixel from (-2, -1) to (1, -2),
            // which is column 1, row 0 of the 2 by 3 result.
            apply(g, 2 * x - (width - 1), 2 * y - (height - 1), &tx, &ty);
            out[std::size_t((ty + *newHeight - 1) / 2) * std::size_t(*newWidth) + std::size_t((tx + *newWidth - 1) / 2)] =
                image[std::size_t(y) * std::size_t(width) + std::size_t(x)];
        }
    return out;
}

} // namespace Oracle
