// The compiled-in picture data is registered by the Qt resource initialiser that the build
// generates from pictures/; this unit only gives the static library a body of its own.
namespace cpq {
int picturesLibraryAnchor() { return 0; }
} // namespace cpq
