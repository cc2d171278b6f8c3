/*
 * Offers the engine's colour test and three of its weighted means as ordinary functions, pairing
 * each colour with its alpha; the two-colour means give the third operand zero weight.
 */
#include "scaling/hqx.h"

#include "scaling/hqxengine.h"

bool hqxDiff(uint32_t p, uint32_t q)
{
    return Hqx::yuvDiffer(Hqx::yuv(p), Hqx::yuv(q));
}

void hqxInterp3(uint32_t* out, uint32_t p, uint32_t q, uint32_t ap, uint32_t aq)
{
    *out = Hqx::mean<7, 1, 0, 3>(p, ap, q, aq, 0, 0);
}

void hqxInterp6(uint32_t* out, uint32_t p, uint32_t q, uint32_t r, uint32_t ap, uint32_t aq, uint32_t ar)
{
    *out = Hqx::mean<5, 2, 1, 3>(p, ap, q, aq, r, ar);
}

void hqxInterp8(uint32_t* out, uint32_t p, uint32_t q, uint32_t ap, uint32_t aq)
{
    *out = Hqx::mean<5, 3, 0, 3>(p, ap, q, aq, 0, 0);
}
