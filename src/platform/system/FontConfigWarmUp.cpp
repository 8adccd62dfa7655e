#include "platform/system/FontConfigWarmUp.h"

#include <system_error>

#if ZIRVANO_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace zv {

FontConfigWarmUp::FontConfigWarmUp()
{
#if ZIRVANO_HAVE_FONTCONFIG
    // FcInit loads the default configuration once for the whole process;
    // fontconfig makes that safe from any thread.
    try {
        thread_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to be had: the first text loads it, as without this.
    }
#endif
}

FontConfigWarmUp::~FontConfigWarmUp()
{
    if (thread_.joinable())
        thread_.join();
}

} // namespace zv
