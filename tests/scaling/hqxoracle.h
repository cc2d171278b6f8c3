#pragma once
// A reference model of hq2x, hq3x and hq4x for the tests. It is written from
// the canonical corner, edge and quadrant rules, carried to every block pixel by
// the symmetries of the square (as coordinate transforms), and evaluates each
// mean channel by channel, so it shares no tables or arithmetic with the library.

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace Oracle {

// A 3 x 3 neighbourhood, w[1] .. w[9] row by row from the top left; w[0] is unused.
using Window = std::array<uint32_t, 10>;

struct Term {
    int weight;
    int neighbour;
};

// A weighted mean; the divisor is the sum of the weights.
using Mean = std::vector<Term>;

// A block pixel's rule: one mean, or a colour test of two neighbours' reduced
// colours choosing `different` or `similar`.
struct Rule {
    int testA = 0, testB = 0;
    Mean different, similar;
};

// Reads "copy w5", "5:3 w5 w1", "2:1:1 w5 w2 w4" or
// "test w4 w2: copy w5 / 2:1:1 w5 w2 w4" (different before the slash).
Rule parseRule(const QString& text);
QString ruleText(const Rule& rule);
// The same output for every neighbourhood: tested pair in either order, a test
// whose two sides are equal counts as no test.
bool sameRule(const Rule& a, const Rule& b);

bool colourDiffers(uint32_t p, uint32_t q);
unsigned patternOf(const Window& w);
uint32_t evaluate(const Rule& rule, const Window& w);

// The rule of block pixel (row, column) of the N x N block for a pattern. When
// the symmetries that carry a canonical pixel there disagree, `disagreement`
// receives what they gave.
Rule rule(int n, unsigned pattern, int row, int column, QString* disagreement = nullptr);
std::vector<uint32_t> block(int n, const Window& w);

// Which of the four edge pairs (w4 w2, w2 w6, w6 w8, w8 w4 as bits 0..3) are tested
// in the block of a pattern.
unsigned testsOfBlock(int n, unsigned pattern);

// Rule names the canonical hq3x corner rule gives (T, D, U, L, exception, grid).
QString hq3xCornerCase(unsigned pattern);
// The hq4x shape letter of the top-left quadrant.
char hq4xShape(unsigned pattern);

// A neighbourhood whose pattern is `pattern` and whose four edge-pair tests on
// reduced colours answer `outcomes` (bit set: different), with every neighbour
// distinct in colour and in alpha. Variants pick other colours and alphas.
bool synthesise(unsigned pattern, unsigned outcomes, int variant, Window* w);
unsigned edgeOutcomes(const Window& w);

// The eight symmetries of the square, 0 being the identity, applied to an image.
constexpr int symmetryCount = 8;
QString symmetryName(int s);
std::vector<uint32_t> transformImage(int s, const std::vector<uint32_t>& image, int width, int height,
                                     int* newWidth, int* newHeight);

} // namespace Oracle
