#include "scaling/hqx.h"

#include "scaling/hqxengine.h"

bool hqxDiff(uint32_t p, uint32_t q)
{
    return Hqx::yuvDiffer(Hqx::yuv(p), Hqx::yuv(q));
}

void hqxInterp3(uint32_t* out, uint32_t p, uint32_t q, uint32_t ap, uint32_t aq)
{
    *out = Hqx::mean(7, p, ap, 1, q, aq, 0, 0, 0, 3);
}

void hqxInterp6(uint32_t* out, uint32_t p, uint32_t q, uint32_t r, uint32_t ap, uint32_t aq, uint32_t ar)
{
    *out = Hqx::mean(5, p, ap, 2, q, aq, 1, r, ar, 3);
}

void hqxInterp8(uint32_t* out, uint32_t p, uint32_t q, uint32_t ap, uint32_t aq)
{
    *out = Hqx::mean(5, p, ap, 3, q, aq, 0, 0, 0, 3);
}
