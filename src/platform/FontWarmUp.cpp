#include "platform/FontWarmUp.h"

#include <fontconfig/fontconfig.h>

namespace cpq {

FontConfigWarmUp::FontConfigWarmUp()
    : thread_([] {
          // The configuration files and the font caches; the font list is what the
          // application's font database asks for first.
          if (FcInit())
              FcConfigGetFonts(FcConfigGetCurrent(), FcSetSystem);
      })
{
}

FontConfigWarmUp::~FontConfigWarmUp() { join(); }

void FontConfigWarmUp::join()
{
    if (thread_.joinable())
        thread_.join();
}

} // namespace cpq
