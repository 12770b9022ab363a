// The log viewer on the real window (offscreen), its questions answered by ScriptedDialogs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <string>
#include <vector>

#include "platform/error.h"
#include "tests/support/gui/scripted_dialogs.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"
#include "ui/panel.h"
#include "windows/log_viewer/display_line.h"
#include "windows/log_viewer/frm_log_viewer.h"
#include "windows/log_viewer/log_names.h"
#include "windows/log_viewer/log_printing.h"
#include "windows/log_viewer/log_view.h"

namespace kavron {
namespace {

using Kind = testing::ScriptedDialogs::Kind;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Exercises the log viewer from its buttons and menu through to the files it writes, with a fixed
// date and time as its clock so that proposed names and print titles can be compared exactly.
// Answers to dialogs are queued before the click that asks for them, and the questions asked are
// examined afterwards. Printing goes to PDF files, which the command-line tools pdfinfo and
// pdftotext read back. Further tests call the functions for display lines, file names, print
// titles and printing directly, with tables of cases or a printer set up by the test.
const QDateTime kNoon(QDate(2009, 3, 5), QTime(14, 25, 30));

// Builds the text the view is expected to show. Line breaks go between lines only, so a final
// empty line appears as a trailing break.
QString Joined(const std::vector<std::string>& lines) {
  QStringList list;
  for (const std::string& line : lines) list.append(QString::fromStdString(line));
  return list.join(u'\n');
}

// The viewer's text as shown once the event loop has run.
QString Shown(TfrmLogViewer& viewer) {
  QApplication::processEvents();
  return viewer.Result->toPlainText();
}

// Runs the tool to its end, for at most 30 seconds. A tool that cannot start, takes too long or
// exits with an error marks the test as failed but does not stop it; the caller still gets
// whatever was written to standard output.
std::string RunTool(const QString& tool, const QStringList& arguments) {
  QProcess process;
  process.start(tool, arguments);
  if (!process.waitForFinished(30'000) || process.exitCode() != 0) {
    ADD_FAILURE() << tool.toStdString() << " failed: " << process.readAllStandardError().toStdString();
  }
  return process.readAllStandardOutput().toStdString();
}

// Lets printed text be compared with logged text: wrapping and page ends add line breaks, blanks
// and form feeds that the log does not have.
std::string WithoutWhitespace(const std::string& text) {
  std::string kept;
  for (char c : text) {
    if (c != ' ' && c != '\n' && c != '\r' && c != '\f' && c != '\t') kept += c;
  }
  return kept;
}

// Picks one value out of pdfinfo's "Field:   value" lines: it steps past the colon, skips the
// padding blanks and stops at the line's end. "Pages:          4" gives "4"; a field that is not
// listed gives an empty string.
std::string PdfInfo(const std::string& pdf, const std::string& field) {
  const std::string info = RunTool("pdfinfo", {QString::fromStdString(pdf)});
  const std::size_t at = info.find(field + ":");
  if (at == std::string::npos) return "";
  const std::size_t value = info.find_first_not_of(' ', at + field.size() + 1);
  return info.substr(value, info.find('\n', value) - value);
}

// The text of each page of a PDF.
std::vector<std::string> PdfPages(const std::string& pdf) {
  // The "-" sends the text to standard output instead of a file.
  const std::string text = RunTool("pdftotext", {QString::fromStdString(pdf), "-"});
  std::vector<std::string> pages;
  std::size_t start = 0;
  // pdftotext ends each page with a form feed, so a page is what lies before one, and whatever
  // follows the last one is not a page.
  for (std::size_t end = text.find('\f'); end != std::string::npos; end = text.find('\f', start)) {
    pages.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pages;
}

// Creates the folder with any missing parents and hands the path back, so that a member or a
// constant can be initialised with it.
std::filesystem::path MadeFolder(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  return folder;
}

class LogViewerTest : public ::testing::Test {
 protected:
  LogViewerTest() {
    // The clock reads now_ at each call, so a test that assigns now_ changes the time the viewer
    // sees next.
    viewer_.SetClock([this] { return now_; });
  }

  // Members are built in the order declared and destroyed in reverse: the scripted dialogs and the
  // environment are in place before the viewer is built and outlast it.
  testing::ScriptedDialogs dialogs_;
  testing::TempFolder folder_;
  // The user's folders, with the documents folder where the save dialog starts.
  testing::ScopedEnv home_{"HOME", (folder_ / "home").c_str()};
  // Points the per-user settings into the temporary folder too, so that the machine's own choice
  // of documents folder has no say in the results.
  testing::ScopedEnv config_home_{"XDG_CONFIG_HOME", (folder_ / "config").c_str()};
  std::filesystem::path documents_ = MadeFolder(folder_ / "home" / "Documents");
  TfrmLogViewer viewer_;
  // Declared after the viewer, so it is not yet set while the viewer is being built. The clock
  // that reads it is installed only in the constructor's body, when all members exist.
  QDateTime now_ = kNoon;
};

// The window

TEST_F(LogViewerTest, HasItsCaptionMenuPanelAndHints) {
  EXPECT_EQ(viewer_.windowTitle(), "Log Viewer");
  EXPECT_FALSE(viewer_.isVisible());
  EXPECT_EQ(viewer_.mnuFont->title(), "&Font");
  EXPECT_EQ(viewer_.menuBar()->actions().at(0)->menu(), viewer_.mnuFont);
  EXPECT_EQ(viewer_.mnuChange->text(), "C&hange");
  EXPECT_EQ(viewer_.munRestore->text(), "&Restore");
  // The whole list is compared, so an extra, missing or reordered menu entry fails.
  EXPECT_EQ(viewer_.mnuFont->actions(), (QList<QAction*>{viewer_.mnuChange, viewer_.munRestore}));
  EXPECT_EQ(viewer_.Panel1->height(), 41);
  EXPECT_EQ(viewer_.sbtnSaveLog->toolTip(), "Save log to a  file");
  EXPECT_EQ(viewer_.sbtnPrint->toolTip(), "Print log");
  EXPECT_TRUE(viewer_.sbtnSaveLog->autoRaise());
  EXPECT_TRUE(viewer_.sbtnPrint->autoRaise());
  EXPECT_FALSE(viewer_.sbtnSaveLog->icon().isNull());
  EXPECT_FALSE(viewer_.sbtnPrint->icon().isNull());
  EXPECT_EQ(viewer_.Result->toolTip(), "Double click text to clear");
  EXPECT_EQ(viewer_.Result->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(viewer_.Result->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  for (const char* name :
       {"mnuFont", "mnuChange", "munRestore", "Panel1", "sbtnSaveLog", "sbtnPrint", "btnClose", "Result"}) {
    SCOPED_TRACE(name);
    // Finds each child by its object name, which is separate from the member's name and has to be
    // set on the object itself.
    EXPECT_NE(viewer_.findChild<QObject*>(name), nullptr);
  }
}

// The share of pixels of icon at 16 by 16 that are drawn (not transparent).
double DrawnShare(const QIcon& icon) {
  const QImage image = icon.pixmap(16, 16).toImage();
  int drawn = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) drawn += qAlpha(image.pixel(x, y)) > 0;
  // A null image has no pixels, and returning 0 avoids dividing by zero. At 16 by 16, a share
  // above 0.3 means at least 77 of the 256 pixels are drawn.
  return image.isNull() ? 0 : double(drawn) / (image.width() * image.height());
}

// The save and print buttons take the desktop's theme icons; where the theme has none
// they show glyphs of their own, each drawn, neither the blank page of a plain file
// nor the same as the other.
TEST(LogViewerButtons, TakeTheThemesIconsOrShowWhatTheyDo) {
  // Theme name and search paths belong to the whole process, so they are kept here and put back at
  // the end for the tests that follow.
  const QString theme = QIcon::themeName();
  const QStringList paths = QIcon::themeSearchPaths();
  testing::TempFolder folder;
  const QString actions = QString::fromStdString((folder / "icons" / "plain" / "16x16" / "actions").string());
  ASSERT_TRUE(QDir().mkpath(actions));
  QFile index(QString::fromStdString((folder / "icons" / "plain" / "index.theme").string()));
  ASSERT_TRUE(index.open(QIODevice::WriteOnly));
  // The smallest theme that serves: one folder of icons with a fixed size of 16, the size the
  // checks ask for, so that no scaling comes in.
  index.write("[Icon Theme]\nName=plain\nDirectories=16x16/actions\n\n[16x16/actions]\nSize=16\nType=Fixed\n");
  // Closing flushes the index to disk before the theme is looked up.
  index.close();
  QImage red(16, 16, QImage::Format_ARGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(actions + "/document-print.png"));
  QIcon::setThemeSearchPaths({QString::fromStdString((folder / "icons").string())});

  QIcon::setThemeName("plain");  // has a print icon, no save icon
  {
    // Each theme gets a viewer of its own, built after the switch, so the icons do not depend on
    // an open window noticing a change of theme.
    TfrmLogViewer viewer;
    // The theme's icon is solid red, so its centre pixel tells it apart from a glyph of the
    // viewer's own.
    EXPECT_EQ(viewer.sbtnPrint->icon().pixmap(16, 16).toImage().pixel(8, 8), QColor(Qt::red).rgb());
    EXPECT_GT(DrawnShare(viewer.sbtnSaveLog->icon()), 0.3);
  }
  QIcon::setThemeName("no-such-theme");
  {
    TfrmLogViewer viewer;
    // Taken from the viewer's own style, so the comparison is with the page that this style would
    // really draw.
    const QImage blank_page = viewer.style()->standardIcon(QStyle::SP_FileIcon).pixmap(16, 16).toImage();
    const QImage print = viewer.sbtnPrint->icon().pixmap(16, 16).toImage();
    const QImage save = viewer.sbtnSaveLog->icon().pixmap(16, 16).toImage();
    EXPECT_GT(DrawnShare(viewer.sbtnPrint->icon()), 0.3);
    EXPECT_GT(DrawnShare(viewer.sbtnSaveLog->icon()), 0.3);
    EXPECT_NE(print, blank_page);
    EXPECT_NE(save, blank_page);
    EXPECT_NE(print, save);
  }
  QIcon::setThemeSearchPaths(paths);
  QIcon::setThemeName(theme);
}

TEST_F(LogViewerTest, StartsAt703By372WithTheButtonsAtThePanelsRightEndFivePixelsApart) {
  viewer_.ShowOrRaise();
  QApplication::processEvents();
  EXPECT_EQ(viewer_.centralWidget()->size(), QSize(703, 372));  // the client area, below the menu
  // The starting width, a wider one and a narrower one: the buttons have to move with the panel's
  // right edge in both directions.
  for (int width : {703, 1000, 400}) {
    SCOPED_TRACE(width);
    viewer_.resize(width, viewer_.height());
    QApplication::processEvents();
    const QRect close = viewer_.btnClose->geometry();
    const QRect print = viewer_.sbtnPrint->geometry();
    const QRect save = viewer_.sbtnSaveLog->geometry();
    EXPECT_EQ(viewer_.Panel1->width(), width);
    // A button 75 pixels wide in a panel of 703 would start at 623 and cover pixels 623 to 697,
    // which leaves the 5 pixels 698 to 702 free.
    EXPECT_EQ(close.left(), viewer_.Panel1->width() - close.width() - 5);
    EXPECT_EQ(print.left(), close.left() - 5 - print.width());
    EXPECT_EQ(save.left(), print.left() - 5 - save.width());
  }
}

TEST_F(LogViewerTest, CloseHidesAndViewLogShowsAgainWithTheLines) {
  viewer_.log().Append("kept");
  viewer_.ShowOrRaise();
  ASSERT_TRUE(viewer_.isVisible());
  QTest::mouseClick(viewer_.btnClose, Qt::LeftButton);
  EXPECT_FALSE(viewer_.isVisible());
  // Closing only hides the window, so the log goes on taking lines and shows them at the next
  // opening.
  viewer_.log().Append("while closed");
  viewer_.ShowOrRaise();
  EXPECT_TRUE(viewer_.isVisible());
  viewer_.ShowOrRaise();  // already visible: stays so
  EXPECT_TRUE(viewer_.isVisible());
  EXPECT_EQ(Shown(viewer_), "kept\nwhile closed");
}

// Lines on display

TEST_F(LogViewerTest, LinesAppendedWhileHiddenAreThereWhenItOpens) {
  // Empty lines at the start, in the middle and at the end, because those are the ones a text
  // display most easily drops or merges.
  const std::vector<std::string> lines = {"", "Start REQUEST XML", "<soap:Envelope/>", "", "End   REQUEST XML", ""};
  for (const std::string& line : lines) viewer_.log().Append(line);
  QApplication::processEvents();
  viewer_.ShowOrRaise();
  EXPECT_EQ(Shown(viewer_), Joined(lines));
  // The last line is empty and still counts, so there are six lines although the text ends in a
  // line break.
  EXPECT_EQ(viewer_.Result->LineCount(), 6u);
  viewer_.log().Append("after");
  EXPECT_EQ(Shown(viewer_), Joined(lines) + "\nafter");
}

// A double click asks before it empties the log, No by default: No keeps every line as it
// was, Yes empties it and later lines go to the empty log. An empty log asks nothing.
TEST_F(LogViewerTest, DoubleClickAsksThenClearsTheLogAndLaterLinesAppendToTheEmptyLog) {
  viewer_.ShowOrRaise();
  // The log is still empty here, so the click must not lead to a question.
  QTest::mouseDClick(viewer_.Result->viewport(), Qt::LeftButton);
  EXPECT_THAT(dialogs_.Questions(), IsEmpty());
  viewer_.log().Append("one");
  viewer_.log().Append("");
  viewer_.log().Append("<gateid>100001</gateid>");
  EXPECT_EQ(Shown(viewer_), "one\n\n<gateid>100001</gateid>");

  dialogs_.AnswerNo();
  QTest::mouseDClick(viewer_.Result->viewport(), Qt::LeftButton);
  ASSERT_EQ(dialogs_.Asked(Kind::YesNo).size(), 1u);
  const testing::ScriptedDialogs::Question asked = dialogs_.Asked(Kind::YesNo).at(0);
  // The count includes the empty line, so three appends make 3.
  EXPECT_EQ(asked.text, "Empty the log? Its 3 lines are removed.");
  EXPECT_EQ(asked.yes_no_default, ui::Dialogs::Default::No);
  EXPECT_THAT(viewer_.log().Lines(), ElementsAre("one", "", "<gateid>100001</gateid>"));
  EXPECT_EQ(Shown(viewer_), "one\n\n<gateid>100001</gateid>");

  // Appended without letting the event loop run before the click, so the question's count of 4 has
  // to come from the log and not depend on the display having caught up.
  viewer_.log().Append("pending when clicked");
  dialogs_.AnswerYes();
  QTest::mouseDClick(viewer_.Result->viewport(), Qt::LeftButton);
  EXPECT_EQ(dialogs_.Asked(Kind::YesNo).at(1).text, "Empty the log? Its 4 lines are removed.");
  EXPECT_THAT(viewer_.log().Lines(), IsEmpty());
  EXPECT_EQ(Shown(viewer_), "");
  viewer_.log().Append("");
  viewer_.log().Append("three");
  // The first line after clearing is an empty one. It must be kept as a line, and not be taken for
  // the empty log itself, hence the leading break in the text shown.
  EXPECT_THAT(viewer_.log().Lines(), ElementsAre("", "three"));
  EXPECT_EQ(Shown(viewer_), "\nthree");
  EXPECT_THAT(dialogs_.Unexpected(), IsEmpty());
}

// The display stops at 20,000 characters, and 10,000,000 - 20,000 = 9,980,000 are named in the
// mark. The stored line keeps its full size, which saving and printing rely on.
TEST_F(LogViewerTest, AHugeLineIsShortenedOnDisplayOnlyAndTheViewStaysUsable) {
  viewer_.ShowOrRaise();
  const std::string huge(10'000'000, 'x');
  viewer_.log().Append(huge);
  viewer_.log().Append("next");
  EXPECT_EQ(viewer_.log().Lines().at(0).size(), huge.size());
  EXPECT_EQ(Shown(viewer_), QString(20'000, u'x') + QStringLiteral(u" \u2026 [+9980000 characters]\nnext"));
}

// A line exactly as long as the cap stays as it is; one character more brings the mark. The cap
// counts characters, not bytes: the four umlaut letters take 8 bytes, so a cap of 2 keeps 4 bytes
// and reports 2 characters left out.
TEST(DisplayLine, ShortensLinesOverTheCapWithAMark) {
  const struct {
    const char* line;
    std::size_t cap;
    const char* expected;
  } cases[] = {
      {"", 3, ""},
      {"abc", 3, "abc"},
      {"abcd", 3, "abc \xE2\x80\xA6 [+1 characters]"},
      {"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F", 2,
       "\xC3\xA4\xC3\xB6 \xE2\x80\xA6 [+2 characters]"},  // counted in characters
      {"a\xE2\x82\xAC"
       "bcdef",
       2, "a\xE2\x82\xAC \xE2\x80\xA6 [+5 characters]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(DisplayLine(c.line, c.cap).toStdString(), c.expected);
  }
}

// Font

TEST_F(LogViewerTest, ChangeThenRestoreReturnsTheInitialFont) {
  const QFont initial = viewer_.Result->font();
  EXPECT_EQ(initial, QFont("Tahoma", 8));
  const QFont chosen("Courier", 12, QFont::Bold, true);
  // An answer is queued before each trigger, because the dialog takes it while the trigger is
  // still running.
  dialogs_.AnswerFont(chosen);
  viewer_.mnuChange->trigger();
  EXPECT_EQ(viewer_.Result->font(), chosen);
  viewer_.munRestore->trigger();
  EXPECT_EQ(viewer_.Result->font(), initial);

  dialogs_.CancelFont();  // the second proposal is the font chosen before; cancel restores
  viewer_.mnuChange->trigger();
  EXPECT_EQ(viewer_.Result->font(), initial);
  // A font is chosen and the next dialog cancelled, with no Restore between them: the cancel goes
  // back to the initial font and not to the one chosen last.
  dialogs_.AnswerFont(QFont("Serif", 10));
  viewer_.mnuChange->trigger();
  dialogs_.CancelFont();
  viewer_.mnuChange->trigger();
  EXPECT_EQ(viewer_.Result->font(), initial);

  const auto asked = dialogs_.Asked(Kind::Font);
  ASSERT_EQ(asked.size(), 4u);
  // The first proposal is a font of its own and not the one the view shows. Later proposals are
  // the font chosen last, even when Restore or a cancel has since put the view back to its initial
  // font.
  EXPECT_EQ(asked[0].font, QFont("MS Sans Serif", 8));
  EXPECT_EQ(asked[1].font, chosen);
  EXPECT_EQ(asked[3].font, QFont("Serif", 10));
  EXPECT_THAT(dialogs_.Unexpected(), IsEmpty());
}

// Save

TEST_F(LogViewerTest, SaveWritesExactlyTheLinesWithCrLfUnderTheProposedName) {
  // Chosen to show any change on the way to the file: an empty line, a two-byte letter, an entity
  // that must stay as typed, and a line ten times longer than the display shows.
  const std::vector<std::string> lines = {"Start: urn:PostXML", "", "<r>caf\xC3\xA9 &amp; more</r>",
                                          std::string(200'000, 'y')};
  for (const std::string& line : lines) viewer_.log().Append(line);
  // A file already under the proposed name. The byte-for-byte check further down fails if anything
  // of it remains.
  testing::WriteFileBytes(folder_ / "Kavron_XML_Log090305142530.txt", "an earlier, longer file that is replaced\r\n");
  dialogs_.AcceptSaveIn(QString::fromStdString(folder_.Path().string()));
  QTest::mouseClick(viewer_.sbtnSaveLog, Qt::LeftButton);

  EXPECT_THAT(dialogs_.Unexpected(), IsEmpty());
  const auto asked = dialogs_.Asked(Kind::SaveFile);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].title, "Save XML  Log");
  // The name is proposed without an ending; the default suffix supplies the ".txt" of the file
  // that is read back.
  EXPECT_EQ(asked[0].proposed_name, "Kavron_XML_Log090305142530");
  // Plain text, as the file is; a name under the rich-text filter holds the same text.
  EXPECT_EQ(asked[0].filter, "Plain Text|*.txt|Rich Text|*.rtf");
  EXPECT_EQ(asked[0].default_suffix, "txt");
  EXPECT_EQ(asked[0].folder.toStdString(), documents_.native());
  // Every line ends in CR LF, the last one too. The empty line adds just its own ending, which
  // gives the two in a row.
  EXPECT_EQ(testing::ReadFileBytes(folder_ / "Kavron_XML_Log090305142530.txt"),
            lines[0] + "\r\n\r\n" + lines[2] + "\r\n" + lines[3] + "\r\n");
  EXPECT_THAT(dialogs_.Asked(Kind::Message), IsEmpty());
}

// Where the operator saved last, the next save starts; a cancelled or failed save
// leaves the folder as it was. A name ending in .rtf holds the plain text all the same.
TEST_F(LogViewerTest, TheSaveDialogStartsInTheDocumentsFolderThenWhereTheLogWentLast) {
  viewer_.log().Append("line");
  const std::filesystem::path chosen = MadeFolder(folder_ / "logs");
  // The four answers are used up in this order by the four clicks below: a save that works, a
  // cancel, a save that fails, and a cancel that shows where the dialog starts after the failure.
  dialogs_.AnswerSave(QString::fromStdString((chosen / "log.rtf").native()));
  dialogs_.CancelSave();
  dialogs_.AnswerSave(QString::fromStdString((folder_ / "no such folder" / "log.txt").native()));
  dialogs_.CancelSave();
  for (int save = 0; save < 4; ++save) QTest::mouseClick(viewer_.sbtnSaveLog, Qt::LeftButton);

  std::vector<std::string> folders;
  for (const auto& asked : dialogs_.Asked(Kind::SaveFile)) folders.push_back(asked.folder.toStdString());
  // Each entry is where a dialog started, so a save shows its effect one entry later: the first
  // save moves the start to the chosen folder, and neither the cancel nor the failure moves it
  // again.
  EXPECT_THAT(folders, ElementsAre(documents_.native(), chosen.native(), chosen.native(), chosen.native()));
  EXPECT_EQ(testing::ReadFileBytes(chosen / "log.rtf"), "line\r\n");
}

// Without a documents folder the dialog starts in the home folder.
TEST(LogViewerSaveFolder, TheHomeFolderWhenThereIsNoDocumentsFolder) {
  // A fresh folder without a "Documents" in it, which is the difference from the fixture's home.
  testing::TempFolder home;
  testing::ScopedEnv home_env("HOME", home.Path().c_str());
  // Names a settings folder that was never made, so no per-user setting can point to a documents
  // folder elsewhere.
  testing::ScopedEnv config_home("XDG_CONFIG_HOME", (home / "config").c_str());
  testing::ScriptedDialogs dialogs;
  TfrmLogViewer viewer;
  dialogs.CancelSave();
  QTest::mouseClick(viewer.sbtnSaveLog, Qt::LeftButton);
  EXPECT_EQ(dialogs.Asked(Kind::SaveFile).at(0).folder.toStdString(), home.Path().native());
}

TEST_F(LogViewerTest, TheProposedNameChangesWithTheSecond) {
  const struct {
    QTime time;
    const char* expected;
  } saves[] = {
      {QTime(14, 25, 30, 0), "Kavron_XML_Log090305142530"},
      {QTime(14, 25, 30, 999), "Kavron_XML_Log090305142530"},  // same second, same name
      {QTime(14, 25, 31, 0), "Kavron_XML_Log090305142531"},
  };
  for (const auto& save : saves) {
    // The viewer's clock reads this member, so the next click sees the new time. The date stays
    // the same, and only the last digits of the name can differ.
    now_ = QDateTime(kNoon.date(), save.time);
    // Cancelling is enough here: the name is proposed before the answer comes, and no file is left
    // behind.
    dialogs_.CancelSave();
    QTest::mouseClick(viewer_.sbtnSaveLog, Qt::LeftButton);
  }
  const auto asked = dialogs_.Asked(Kind::SaveFile);
  ASSERT_EQ(asked.size(), 3u);
  for (std::size_t i = 0; i < asked.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(asked[i].proposed_name.toStdString(), saves[i].expected);
  }
}

// Two digits each for year, month, day, hour, minute and second: 5 March 2009, 14:25:30 becomes
// 090305142530. Leading zeros are kept, as in 000101000000, and milliseconds are cut off and not
// rounded, so 59.999 seconds stays 59.
TEST(ProposedLogFileName, IsTheTwelveDigitsOfTheLocalDateAndTime) {
  const struct {
    QDateTime now;
    const char* expected;
  } cases[] = {
      {QDateTime(QDate(2009, 3, 5), QTime(14, 25, 30)), "Kavron_XML_Log090305142530"},
      {QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0)), "Kavron_XML_Log000101000000"},
      {QDateTime(QDate(2031, 12, 31), QTime(23, 59, 59, 999)), "Kavron_XML_Log311231235959"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(ProposedLogFileName(c.now).toStdString(), c.expected);
  }
}

TEST_F(LogViewerTest, CancelledSaveWritesNothing) {
  now_ = QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6));
  viewer_.log().Append("line");
  dialogs_.CancelSave();
  QTest::mouseClick(viewer_.sbtnSaveLog, Qt::LeftButton);
  // The fixture made this folder empty and the dialog starts in it, so a file written in spite of
  // the cancel under the proposed name would show up here.
  EXPECT_EQ(testing::EntriesIn(documents_), 0u);
  EXPECT_THAT(dialogs_.Asked(Kind::Message), IsEmpty());
  EXPECT_THAT(dialogs_.Unexpected(), IsEmpty());
  // The cancel was used, so the dialog did open; without this check, a button that did nothing
  // would pass as well.
  EXPECT_EQ(dialogs_.UnusedAnswers(), 0u);
}

TEST_F(LogViewerTest, ASaveIntoAFolderThatCannotBeWrittenShowsTheErrorAndKeepsTheLog) {
  viewer_.log().Append("first");
  viewer_.log().Append("second");
  // The parent folder does not exist, so creating the file fails whatever rights the user running
  // the test has.
  const std::string file = (folder_.Path() / "no such folder" / "log.rtf").string();
  dialogs_.AnswerSave(QString::fromStdString(file));
  QTest::mouseClick(viewer_.sbtnSaveLog, Qt::LeftButton);

  const auto messages = dialogs_.Asked(Kind::Message);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].icon, ui::Dialogs::Icon::Critical);
  // The message names the full path in quotes and then the system's own reason.
  EXPECT_EQ(messages[0].text.toStdString(), "Cannot create file \"" + file + "\". No such file or directory");
  EXPECT_THAT(viewer_.log().Lines(), ElementsAre("first", "second"));
  EXPECT_EQ(Shown(viewer_), "first\nsecond");
}

// Print

TEST_F(LogViewerTest, CancelledPrintPrintsNothing) {
  viewer_.log().Append("line");
  dialogs_.CancelPrint();
  QTest::mouseClick(viewer_.sbtnPrint, Qt::LeftButton);
  // The print dialog is the only question: after a cancel, no message follows.
  EXPECT_EQ(dialogs_.Questions().size(), 1u);
  EXPECT_THAT(dialogs_.Unexpected(), IsEmpty());
}

TEST_F(LogViewerTest, PrintingWithoutAnyPrinterShowsTheMessage) {
  // The message can only appear where no printer is installed. Elsewhere the test is skipped,
  // which also keeps it from printing on paper.
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this machine has a printer";
  viewer_.log().Append("line");
  dialogs_.AcceptPrint();
  QTest::mouseClick(viewer_.sbtnPrint, Qt::LeftButton);
  const auto messages = dialogs_.Asked(Kind::Message);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].icon, ui::Dialogs::Icon::Critical);
  EXPECT_EQ(messages[0].text, "There is no default printer currently selected");
  EXPECT_THAT(dialogs_.Unexpected(), IsEmpty());
}

TEST_F(LogViewerTest, PrintingToAPdfFileLaysTheLogsLinesOverPages) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 150; ++i) lines.push_back("line " + std::to_string(i) + " <a>" + std::to_string(i * 7) + "</a>");
  lines.push_back("");
  std::string long_line;
  for (int i = 0; i < 400; ++i) long_line += "word" + std::to_string(i) + " ";
  lines.push_back(long_line);
  // Has to be broken in the middle of a word; the comparison of the whole text then shows that no
  // character is lost at the breaks.
  lines.push_back(std::string(3000, 'z'));  // no blank to wrap at
  lines.push_back("last line");
  for (const std::string& line : lines) viewer_.log().Append(line);
  // The answer to the question that the double click asks, as the log is not empty at that point.
  dialogs_.AnswerYes();
  viewer_.ResultDblClick();  // the display shows none of them: printing reads the log
  // The same lines go in a second time after the clearing, so the print must hold them once and
  // not twice.
  for (const std::string& line : lines) viewer_.log().Append(line);

  const std::string pdf = (folder_ / "log.pdf").string();
  dialogs_.AcceptPrintToPdf(QString::fromStdString(pdf));
  QTest::mouseClick(viewer_.sbtnPrint, Qt::LeftButton);
  EXPECT_THAT(dialogs_.Asked(Kind::Message), IsEmpty());
  EXPECT_THAT(dialogs_.Unexpected(), IsEmpty());

  // Page 1 opens with the title; every page ends with its footer.
  const std::string title = PrintJobTitle(kNoon, QLocale::system()).toStdString();
  const std::vector<std::string> pages = PdfPages(pdf);
  ASSERT_GE(pages.size(), 3u);
  // The count taken from the form feeds is checked against the one in the document itself, so the
  // footers are compared with a reliable total.
  EXPECT_EQ(std::stoi(PdfInfo(pdf, "Pages")), static_cast<int>(pages.size()));
  std::string body;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE("page " + std::to_string(i + 1));
    std::string page = pages[i];
    if (i == 0) {
      ASSERT_EQ(page.substr(0, title.size() + 1), title + "\n");
      // Only page 1 carries the title. It is cut off because the body is compared with the logged
      // lines alone.
      page.erase(0, title.size());
    }
    const std::string footer = "Page " + std::to_string(i + 1) + " of " + std::to_string(pages.size());
    // Searched from the end, as the footer is the last thing on the page and the same words could
    // occur in the text above it.
    const std::size_t at = page.rfind(footer);
    ASSERT_NE(at, std::string::npos);
    // Nothing but whitespace may follow the footer, which also rules out "Page 1 of 3" being
    // matched as the start of "Page 1 of 30".
    EXPECT_EQ(WithoutWhitespace(page.substr(at + footer.size())), "");
    body += page.substr(0, at);
  }
  std::string all;
  for (const std::string& line : lines) all += line;
  // Equal once whitespace is removed: no text was lost, repeated or put in another order where
  // lines wrap or pages change.
  EXPECT_EQ(WithoutWhitespace(body), WithoutWhitespace(all));
  // The comparison above ignores line breaks, so this one shows that a short line still ends with
  // its own.
  EXPECT_NE(body.find("line 1 <a>7</a>\n"), std::string::npos);
  EXPECT_NE(body.find("last line"), std::string::npos);
  EXPECT_EQ(PdfInfo(pdf, "Title"), title);
}

// The printed log reads back as it was logged: no "fi" turned into its ligature (which
// "first_name" searched in the PDF would not find), and in a fixed-pitch font, where a
// word of narrow letters is as wide as one of wide letters. The text on screen keeps
// the window's font.
TEST_F(LogViewerTest, TheLogIsPrintedInAFixedPitchFontWithoutLigatures) {
  // Holds "fi" at the start of words and "ffi" inside one, the places where a font would put
  // ligatures.
  viewer_.log().Append("<request><first_name>Ann</first_name><office>fifth floor</office></request>");
  viewer_.log().Append("iiiiiiiiiiii MMMMMMMMMMMM");
  const std::string pdf = (folder_ / "log.pdf").string();
  dialogs_.AcceptPrintToPdf(QString::fromStdString(pdf));
  QTest::mouseClick(viewer_.sbtnPrint, Qt::LeftButton);
  ASSERT_THAT(dialogs_.Asked(Kind::Message), IsEmpty());

  const std::string text = RunTool("pdftotext", {QString::fromStdString(pdf), "-"});
  // Stops at "fifth" because the blank after it is a place where the line may wrap.
  EXPECT_NE(text.find("<request><first_name>Ann</first_name><office>fifth"), std::string::npos) << text;
  EXPECT_EQ(text.find("\uFB01"), std::string::npos) << text;  // the "fi" ligature

  const std::string boxes = RunTool("pdftotext", {"-bbox", QString::fromStdString(pdf), "-"});
  // Gives a word's printed width in points from its box in the -bbox output, or -1 if the word is
  // not there. The argument goes into a regular expression, so "i{12}" stands for twelve letters
  // i.
  const auto width_of = [&boxes](const QString& word) {
    const QRegularExpression box(R"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">)re" + word +
                                 "</word>");
    const QRegularExpressionMatch m = box.match(QString::fromStdString(boxes));
    return m.hasMatch() ? m.captured(2).toDouble() - m.captured(1).toDouble() : -1.0;
  };
  const double narrow = width_of("i{12}");
  const double wide = width_of("M{12}");
  ASSERT_GT(narrow, 0) << boxes;
  // Both words have twelve letters, so in a fixed-pitch font their widths agree; half a point is
  // left for rounding.
  EXPECT_NEAR(narrow, wide, 0.5) << boxes;
  EXPECT_EQ(viewer_.Result->font().family(), QFont(QStringLiteral("Tahoma"), 8).family());
}

// Every word of the print lies at least 15 mm (42.5 points) inside the sheet's edges,
// also where the printer was set up with narrower margins.
TEST(PrintLog, KeepsMarginsOfAtLeastFifteenMillimetres) {
  testing::TempFolder folder;
  std::vector<std::string> lines;
  // Each line has 300 letters without a blank, so the text fills the width and reaches the right
  // margin, and 120 such lines reach the bottom one.
  for (int i = 1; i <= 120; ++i) lines.push_back("L" + std::to_string(i) + " " + std::string(300, 'w'));
  const std::string pdf = (folder / "margins.pdf").string();
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf));
  printer.setPageSize(QPageSize(QPageSize::A4));
  // Margins of 4 mm, narrower than the 15 mm minimum, so the print has to widen them on all four
  // sides.
  printer.setPageMargins(QMarginsF(4, 4, 4, 4), QPageLayout::Millimeter);
  PrintLog(lines, QFont("Sans", 10), "Title", printer);

  // Millimetres to points: 25.4 mm to the inch and 72 points to the inch, so 15 mm is about 42.5
  // points and an A4 sheet is about 595 by 842.
  const double least = 15 / 25.4 * 72;
  const double width = 210 / 25.4 * 72;
  const double height = 297 / 25.4 * 72;
  const std::string boxes = RunTool("pdftotext", {"-bbox", QString::fromStdString(pdf), "-"});
  const QRegularExpression word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">)re");
  int words = 0;
  // Each edge starts at the far side of the sheet, so the first word replaces all four values and
  // later words only push them outwards.
  double left = width, top = height, right = 0, bottom = 0;
  for (auto match = word.globalMatch(QString::fromStdString(boxes)); match.hasNext();) {
    const QRegularExpressionMatch m = match.next();
    left = std::min(left, m.captured(1).toDouble());
    top = std::min(top, m.captured(2).toDouble());
    right = std::max(right, m.captured(3).toDouble());
    bottom = std::max(bottom, m.captured(4).toDouble());
    ++words;
  }
  // The 120 labels alone would not be enough, so the wide text was found too; with no words at
  // all, the right and bottom checks would pass on their starting values.
  ASSERT_GT(words, 120);
  EXPECT_GE(left, least);
  EXPECT_GE(top, least);
  EXPECT_LE(right, width - least);
  EXPECT_LE(bottom, height - least);
  // The text starts near the top margin: no blank band above it on page 1.
  EXPECT_LT(top, least + 20);
}

TEST(PrintLog, PrintsOnlyThePagesOfTheChosenRange) {
  testing::TempFolder folder;
  std::vector<std::string> lines;
  // The closing E marks the number's end, so "L1E" is not found inside "L10E" or "L100E".
  for (int i = 1; i <= 400; ++i) lines.push_back("L" + std::to_string(i) + "E");
  // Prints the same lines with a given page range and returns the page count with the text. The
  // first page number goes into the file name, which keeps the two prints apart.
  const auto print = [&](int from, int to) {
    const std::string pdf = (folder / ("range" + std::to_string(from) + ".pdf")).string();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    printer.setFromTo(from, to);
    PrintLog(lines, QFont("Sans", 10), "Title", printer);
    return std::pair(std::stoi(PdfInfo(pdf, "Pages")), RunTool("pdftotext", {QString::fromStdString(pdf), "-"}));
  };
  // A range of 0 to 0 is Qt's way of saying that no range is set, so all pages are printed.
  const auto [all_pages, all_text] = print(0, 0);
  // With at least four pages, the range 2 to 3 leaves out something both before and after it.
  ASSERT_GE(all_pages, 4);
  const auto [pages, text] = print(2, 3);
  EXPECT_EQ(pages, 2);
  // Pages 2 and 3 of the whole print, in order, are what the range printed.
  const std::size_t page2 = all_text.find('\f') + 1;
  // The inner search finds the end of page 2 and the outer one the end of page 3; one further is
  // the start of page 4.
  const std::size_t page4 = all_text.find('\f', all_text.find('\f', page2) + 1) + 1;
  // The footers are part of this text, so the range has to keep the page numbers and the total of
  // the whole print instead of counting from 1 again.
  EXPECT_EQ(WithoutWhitespace(text), WithoutWhitespace(all_text.substr(page2, page4 - page2)));
  EXPECT_EQ(text.find("L1E"), std::string::npos);
}

TEST(PrintLog, AnOutputFileThatCannotBeCreatedIsAnError) {
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName("/nonexistent-folder/log.pdf");
  try {
    PrintLog({"line"}, QFont(), "Title", printer);
    // Reached only when PrintLog returns normally, which would mean that the failure went
    // unreported.
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    // Names the path only; the error for a failed save also gives the system's reason.
    EXPECT_STREQ(error.what(), "Cannot create file \"/nonexistent-folder/log.pdf\".");
  }
}

TEST(PrintJobTitle, GivesTheDateAndTheTimeButNotAtMidnight) {
  // Locales are given explicitly, so the expected texts do not depend on the settings of the
  // machine.
  const QLocale us(QLocale::English, QLocale::UnitedStates);
  const QLocale german(QLocale::German, QLocale::Germany);
  const QDate date(2009, 3, 5);
  const struct {
    QLocale locale;
    QTime time;
    const char* expected;
  } cases[] = {
      {us, QTime(14, 25, 30), "Kavron Demo XML log - 3/5/09 2:25:30 PM UTC"},
      {us, QTime(0, 0, 0, 0), "Kavron Demo XML log - 3/5/09"},
      {us, QTime(0, 0, 0, 1), "Kavron Demo XML log - 3/5/09 12:00:00 AM UTC"},  // only exact midnight
      {us, QTime(0, 0, 1), "Kavron Demo XML log - 3/5/09 12:00:01 AM UTC"},
      {us, QTime(23, 59, 59), "Kavron Demo XML log - 3/5/09 11:59:59 PM UTC"},
      {german, QTime(14, 25, 30), "Kavron Demo XML log - 05.03.09 14:25:30 UTC"},
      {german, QTime(0, 0), "Kavron Demo XML log - 05.03.09"},
  };
  // The time is left out only when it is exactly zero: one millisecond past midnight still prints
  // 12:00:00 AM, though the text shows whole seconds. The order of the date's parts and the 12 or
  // 24 hour clock follow the locale.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    // The time is built as UTC, so the zone at the end of the title is the same wherever the test
    // runs.
    EXPECT_EQ(PrintJobTitle(QDateTime(date, c.time, Qt::UTC), c.locale).toStdString(), c.expected);
  }
}

}  // namespace
}  // namespace kavron
