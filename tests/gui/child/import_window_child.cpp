// The program's windows on the offscreen platform running one batch file through an
// import window, as an operator would, for tests that kill it or send it a stop signal
// as a process: the main window pointed at a sandbox, a new import window from the menu,
// the file imported and processed with "Allow Duplicates" ticked. Every question is
// answered with its default button (skip the lines sent before, skip a line in doubt),
// every file dialog with the file. The stop signals reach the windows as the program's
// own main wires them. Prints "done" once the run has ended, then closes the main window
// (which saves the settings) and ends.
//
//   import_window_child FOLDER FILE TRANS_URL REPORTS_URL CA_FILE
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

#include "tests/support/gui/offscreen_environment.h"
#include "ui/dialogs.h"
#include "ui/event_dispatcher.h"
#include "windows/main/startup.h"
#include "windows/main/stop_signals.h"

namespace {

using kavron::ui::Dialogs;

class DefaultAnswers final : public Dialogs {
 public:
  explicit DefaultAnswers(QString file) : file_(std::move(file)) { Install(this); }
  ~DefaultAnswers() override { Install(nullptr); }
  DefaultAnswers(const DefaultAnswers&) = delete;
  DefaultAnswers& operator=(const DefaultAnswers&) = delete;

  void Message(QWidget*, Icon, const QString&, const QString& text) override {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  }
  bool YesNo(QWidget*, Icon, const QString&, const QString&, Default) override { return false; }
  int Choice(QWidget*, Icon, const QString&, const QString&, const QStringList&, int default_button, int) override {
    return default_button;
  }
  std::optional<QString> SaveFileName(QWidget*, const QString&, const QString&, const QString&, const QString&,
                                      const QString&) override {
    return std::nullopt;
  }
  std::optional<QString> OpenFileName(QWidget*, const QString&, const QString&, const QString&) override {
    return file_;
  }
  std::optional<QFont> ChooseFont(QWidget*, const QFont&) override { return std::nullopt; }
  bool Print(QWidget*, QPrinter&) override { return false; }

 private:
  QString file_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: import_window_child FOLDER FILE TRANS_URL REPORTS_URL CA_FILE\n");
    return 64;
  }
  kavron::testing::PrepareOffscreenEnvironment();
  kavron::ui::UseQtEventDispatcher();
  QApplication app(argc, argv);
  kavron::StopSignals stop_signals;
  const std::filesystem::path folder = argv[1];
  DefaultAnswers dialogs(QString::fromLocal8Bit(argv[2]));

  kavron::FormEnvironment environment;
  environment.settings_file = folder / "kavron_client.INI";
  environment.key_folder = folder / "keys";
  environment.journal_folder = folder / "journals";
  kavron::ProgramWindows windows = kavron::CreateWindows(environment);
  kavron::TForm1& form = *windows.main;
  QObject::connect(&stop_signals, &kavron::StopSignals::received, &form, &kavron::TForm1::CloseForStopSignal);
  form.show();
  QApplication::processEvents();
  form.TransUrl->setText(QString::fromLocal8Bit(argv[3]));
  form.ReportUrlSsl = argv[4];
  form.CaBundle->setText(QString::fromLocal8Bit(argv[5]));

  QTimer::singleShot(0, &form, [&form] {
    form.mnuDelimitedFormat->trigger();
    kavron::TfrmccImport& window = *form.findChildren<kavron::TfrmccImport*>(Qt::FindDirectChildrenOnly).back();
    window.btnImport->click();
    window.cbkAllowDuplicates->setChecked(true);
    window.btnProcess->click();
    std::printf("done\n");
    std::fflush(stdout);
    if (form.isVisible()) form.close();
  });
  return QApplication::exec();
}
