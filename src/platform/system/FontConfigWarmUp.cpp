/*
 * Starts a thread at construction that loads the fontconfig configuration. For each given family
 * that fontconfig lists no font of, the thread records the family fontconfig would match instead.
 * substituteMissing, on the user-interface thread, joins the thread and passes those pairs to
 * QFont as substitutions.
 */
#include "platform/system/FontConfigWarmUp.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <system_error>

#if ZIRVANO_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace zv {

namespace {

#if ZIRVANO_HAVE_FONTCONFIG
bool installed(const std::string& family)
{
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return true; // cannot tell: leave the family to Qt
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = objects ? FcFontList(nullptr, pattern, objects) : nullptr;
    const bool found = !fonts || fonts->nfont > 0;
    if (fonts)
        FcFontSetDestroy(fonts);
    if (objects)
        FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

std::string bestMatch(const std::string& family)
{
    std::string match;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return match;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Applies the configuration's substitutions and defaults first, so the match is what an
    // ordinary lookup of this name ends on.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* font = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* name = nullptr;
        if (FcPatternGetString(font, FC_FAMILY, 0, &name) == FcResultMatch && name)
            match = reinterpret_cast<const char*>(name);
        FcPatternDestroy(font);
    }
    FcPatternDestroy(pattern);
    return match;
}
#endif

} // namespace

FontConfigWarmUp::FontConfigWarmUp(std::vector<std::string> families) : families_(std::move(families))
{
#if ZIRVANO_HAVE_FONTCONFIG
    // FcInit loads the default configuration once for the whole process;
    // fontconfig makes that safe from any thread. The thread writes only
    // standIns_, read after the join.
    try {
        // A match that is empty or equal to the family itself is not recorded, since substituting
        // it would change nothing.
        thread_ = std::thread([this] {
            FcInit();
            for (const std::string& family : families_)
                if (!installed(family))
                    if (std::string match = bestMatch(family); !match.empty() && match != family)
                        standIns_.emplace_back(family, std::move(match));
        });
    } catch (const std::system_error&) {
        // No thread to be had: the first text loads it, as without this.
    }
#endif
}

FontConfigWarmUp::~FontConfigWarmUp()
{
    // Destroying a joinable std::thread ends the program, so the join is needed.
    if (thread_.joinable())
        thread_.join();
}

void FontConfigWarmUp::substituteMissing()
{
    // After the join standIns_ is complete and no longer written. The thread is then not joinable,
    // so later calls and the destructor skip this step, and clearing the list makes a second call
    // add nothing.
    if (thread_.joinable())
        thread_.join();
    for (const auto& [family, standIn] : standIns_) {
        const QString name = QString::fromUtf8(family);
        if (QFont::substitutes(name).isEmpty())
            QFont::insertSubstitution(name, QString::fromUtf8(standIn));
    }
    standIns_.clear();
}

} // namespace zv
