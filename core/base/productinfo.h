#pragma once
// Who made a file: the stamp of written sprite and sound archives and the
// banner of animation files carry these lines. The engine never reads them.

// A reserved example address until the project has a home page of its own;
// its even length keeps the banner's dash runs equal.
inline constexpr char kProductLine[] = "Powered by Parvane 3";
inline constexpr char kMakerAddress[] = "https://parvane.example.org/";
