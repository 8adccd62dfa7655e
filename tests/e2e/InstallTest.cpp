// The program folder that cmake --install lays out runs as the build's
// does, and holds nothing of the tests or tools; its desktop entry starts
// it; run by a user who cannot write it, it says what it cannot do there.
#include "Flows.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace e2e;
namespace fs = std::filesystem;

namespace {

void install(const fs::path& folder)
{
    QProcess install;
    install.start(QStringLiteral(ZIRVANO_CMAKE_COMMAND),
                  {QStringLiteral("--install"), QString::fromStdString(Session::buildDir().string()), QStringLiteral("--prefix"),
                   QString::fromStdString(folder.string())});
    ASSERT_TRUE(install.waitForFinished(120000));
    ASSERT_EQ(install.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
}

// The value of a key of the desktop entry's group, as the file has it.
QString entryValue(const QString& entry, const QString& key)
{
    const QRegularExpression line(QStringLiteral("^") + QRegularExpression::escape(key) + QStringLiteral("=(.*)$"),
                                  QRegularExpression::MultilineOption);
    const auto m = line.match(entry);
    return m.hasMatch() ? m.captured(1) : QString();
}

// A string value of a desktop entry, its escapes undone.
QString unescapeString(const QString& v)
{
    QString out;
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (v[i] == u'\\' && i + 1 < v.size()) {
            const QChar c = v[++i];
            out += c == u's' ? QChar(u' ') : c == u'n' ? QChar(u'\n') : c == u't' ? QChar(u'\t') : c;
        } else {
            out += v[i];
        }
    }
    return out;
}

// The arguments of an Exec= command line (already unescaped as a string):
// quoted arguments with their backslash escapes, %% for %.
QStringList execArguments(const QString& line)
{
    QStringList args;
    QString cur;
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'%' && i + 1 < line.size() && line[i + 1] == u'%') {
            cur += u'%';
            ++i;
        } else if (quoted) {
            if (c == u'\\' && i + 1 < line.size())
                cur += line[++i];
            else if (c == u'"')
                quoted = false;
            else
                cur += c;
        } else if (c == u'"') {
            quoted = any = true;
        } else if (c == u' ') {
            if (any || !cur.isEmpty())
                args << cur;
            cur.clear();
            any = false;
        } else {
            cur += c;
        }
    }
    if (any || !cur.isEmpty())
        args << cur;
    return args;
}

// Takes write permission away from every folder under root (and root),
// and gives it back (to the owner) when it goes: nothing can be created,
// renamed or deleted there. The files keep their permissions, as an install
// by root leaves them (0644). For root's own install run by "nobody" this
// changes nothing: its folders are 0755 already.
class ReadOnlyTree {
public:
    explicit ReadOnlyTree(const fs::path& root) : root_(root) { set(false); }
    ~ReadOnlyTree() { set(true); }

private:
    void set(bool writable)
    {
        const auto apply = [&](const fs::path& p) {
            std::error_code ec;
            if (fs::is_symlink(p, ec) || !fs::is_directory(p, ec))
                return;
            if (writable)
                fs::permissions(p, fs::perms::owner_write, fs::perm_options::add, ec);
            else
                fs::permissions(p, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                                fs::perm_options::remove, ec);
        };
        apply(root_);
        for (const auto& e : fs::recursive_directory_iterator(root_))
            apply(e.path());
    }
    fs::path root_;
};

QString fromLatin1File(const fs::path& p)
{
    QFile f(QString::fromStdString(p.string()));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

} // namespace

TEST(InstalledProgram, StartsToTheMenuWithItsSetsAndQuits)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path folder = fs::path(dir.path().toStdString()) / "zirvano";
    install(folder);
    ASSERT_FALSE(HasFatalFailure());

    for (const char* name : {"brivale", "libbrivale_audio.so", "Italiano.lng", "English.lng", "suoni/predefinito.wav"})
        EXPECT_TRUE(fs::is_regular_file(folder / name)) << name;
    EXPECT_TRUE(fs::is_directory(folder / "memorypronti"));
    for (const char* name : {"tests", "bench", "layers", "swfframe", "make_prize_movies"})
        EXPECT_FALSE(fs::exists(folder / name)) << name;

    Session s({.programFolder = folder});
    const Snapshot menu = startToMenu(s);
    ASSERT_FALSE(HasFatalFailure());
    // The ready-made sets come from the installed folder.
    const ControlInfo* list = menu.ctl("FormMenu", "List2");
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->items.isEmpty());
    quitFromMenu(s);
    expectNoFaults(s);
}

// The desktop entry passes desktop-file-validate, and its command line and
// icon name the installed program and icon, also under a prefix that needs
// quoting on a command line.
TEST(InstalledProgram, DesktopEntryNamesTheInstalledProgramAndIcon)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"zirvano", "giochi di $HOME, 100% \"nostri\""}) {
        SCOPED_TRACE(name);
        const fs::path folder = fs::path(dir.path().toStdString()) / name;
        install(folder);
        ASSERT_FALSE(HasFatalFailure());
        const fs::path entry = folder / "share" / "applications" / "zirvano.desktop";
        ASSERT_TRUE(fs::is_regular_file(entry));

        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(QStringLiteral("desktop-file-validate"), {QString::fromStdString(entry.string())});
        ASSERT_TRUE(validate.waitForFinished(30000)) << "desktop-file-validate (package desktop-file-utils) did not run";
        EXPECT_EQ(validate.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(validate.exitCode(), 0);
        EXPECT_EQ(validate.readAll().toStdString(), "") << "no error, warning or hint";

        const QString text = fromLatin1File(entry);
        EXPECT_EQ(execArguments(unescapeString(entryValue(text, "Exec"))),
                  QStringList{QString::fromStdString((folder / "brivale").string())});
        const QString icon = unescapeString(entryValue(text, "Icon"));
        EXPECT_EQ(icon, QString::fromStdString((folder / "share/icons/hicolor/256x256/apps/zirvano.png").string()));
        EXPECT_EQ(QImage(icon).size(), QSize(256, 256));
        for (int size : {48, 64, 128, 256}) {
            const QString png =
                QString::fromStdString(folder.string()) + QStringLiteral("/share/icons/hicolor/%1x%1/apps/zirvano.png").arg(size);
            EXPECT_EQ(QImage(png).size(), QSize(size, size)) << png.toStdString();
        }
    }
}

namespace {

// Waits for the message box whose text holds part, checks that it names
// the file or folder given, saves a screenshot and answers OK.
void expectMessage(Session& s, const QString& part, const fs::path& names, const std::string& shot)
{
    const auto d = s.waitDialog(part, 20s);
    ASSERT_TRUE(d) << "no message holding \"" << part.toStdString() << "\"; " << describe(s);
    EXPECT_TRUE(d->text.contains(QString::fromStdString(names.string()))) << d->text.toStdString();
    s.save(s.screenshot(), shot);
    s.answerDialog(part, QStringLiteral("OK"));
}

// From the ready menu, "Lingua" and then the language named.
void chooseLanguage(Session& s, const QString& language)
{
    clickMenu(s, QStringLiteral("FormMenu"), {QStringLiteral("mnuLanguages")});
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const auto open = s.waitProbe(
        [&](const Snapshot& x) {
            for (const ControlInfo* item : x.members("FormMenu", "mnuLanguage"))
                if (item->caption == language && item->onScreen)
                    return true;
            return false;
        },
        10s);
    ASSERT_TRUE(open) << "no item " << language.toStdString() << " in the language menu";
    for (const ControlInfo* item : open->members("FormMenu", "mnuLanguage"))
        if (item->caption == language)
            s.click(item->centre());
}

} // namespace

// Installed by root under a prefix, run by a user who cannot write there:
// the first start copies the ready-made sets and says why their files stay
// after "Sì"; choosing a language says, in that language, that the choice
// cannot be kept; the next start is in the language of before. Nothing
// crashes, and the program folder is unchanged.
TEST(InstalledProgram, ReadOnlyFolderRunByAUserSaysWhatItCannotWrite)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The user must reach the folder: the temporary folder is private.
    fs::permissions(dir.path().toStdString(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                                                  | fs::perms::others_read | fs::perms::others_exec);
    const fs::path folder = fs::path(dir.path().toStdString()) / "zirvano";
    install(folder);
    ASSERT_FALSE(HasFatalFailure());
    const ReadOnlyTree readOnly(folder);
    const fs::path setting = folder / "LangSetting.ini";
    const QString settingBefore = fromLatin1File(setting);
    ASSERT_TRUE(settingBefore.contains("CurrentLanguage=Italiano"));
    const fs::path readyGif = folder / "memorypronti" / "gif";
    ASSERT_TRUE(fs::is_directory(readyGif));
    const auto readyFiles = [&] {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(readyGif))
            names.insert(e.path().filename().string());
        return names;
    };
    const std::set<std::string> before = readyFiles();
    ASSERT_FALSE(before.empty());

    Session s({.programFolder = folder, .unprivileged = true});
    s.start();
    // The first start: the font notice, then the question, answered "Sì".
    s.answerDialog(QStringLiteral("Ho installato il font"), QStringLiteral("OK"), 30s);
    const auto question = s.waitDialog(QStringLiteral("cancellare"), 30s);
    ASSERT_TRUE(question) << describe(s);
    const DialogInfo::Button* yes = question->button(QStringLiteral("S\u00ec"));
    if (!yes)
        yes = question->button(QStringLiteral("Yes"));
    ASSERT_NE(yes, nullptr);
    s.click(yes->rect.center());
    expectMessage(s, QStringLiteral("non \u00e8 stato possibile cancellare alcuni loro file"), folder / "memorypronti",
                  "ready-made-files-stay");
    ASSERT_FALSE(HasFatalFailure());
    Snapshot menu = continueToMenu(s);
    ASSERT_FALSE(HasFatalFailure());
    // The program ran as a user who cannot write the folder (not as root).
    struct stat made {};
    ASSERT_EQ(::stat(s.settingsRoot().c_str(), &made), 0);
    EXPECT_NE(made.st_uid, 0u);
    EXPECT_EQ(::geteuid() == 0, made.st_uid != ::geteuid());
    EXPECT_EQ(readyFiles(), before) << "the ready-made files stay in the program folder";
    EXPECT_TRUE(fs::is_regular_file(s.settingsRoot() / "dati" / "gif" / *before.begin())) << "and were copied";
    const ControlInfo* list = menu.ctl("FormMenu", "List2");
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->items.isEmpty());
    const QString italianCreate = menu.ctl("FormMenu", "mnuCrea")->caption;
    EXPECT_EQ(italianCreate, "Crea Memory");

    chooseLanguage(s, QStringLiteral("English"));
    ASSERT_FALSE(HasFatalFailure());
    expectMessage(s, QStringLiteral("The choice of language could not be saved"), setting, "language-not-saved-en");
    ASSERT_FALSE(HasFatalFailure());
    menu = *waitMenuReady(s);
    EXPECT_EQ(menu.ctl("FormMenu", "mnuCrea")->caption, "Create Memory") << "the language changed all the same";
    quitFromMenu(s);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(fromLatin1File(setting), settingBefore);

    // As the message said: the next start is in Italian; choosing a language
    // again says so in Italian.
    menu = startToMenu(s);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(menu.ctl("FormMenu", "mnuCrea")->caption, italianCreate);
    chooseLanguage(s, QStringLiteral("Italiano"));
    ASSERT_FALSE(HasFatalFailure());
    expectMessage(s, QStringLiteral("Non \u00e8 stato possibile salvare la scelta della lingua"), setting,
                  "language-not-saved-it");
    ASSERT_FALSE(HasFatalFailure());
    quitFromMenu(s);
    EXPECT_EQ(fromLatin1File(setting), settingBefore);
    EXPECT_EQ(readyFiles(), before);
    expectNoFaults(s);
}
