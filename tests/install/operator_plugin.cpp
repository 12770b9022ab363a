// The operator's hands for the installed client, which runs offscreen where nothing from
// outside can type or click: a Qt generic plugin that the installed package's test loads
// into the program (QT_PLUGIN_PATH, QT_QPA_GENERIC_PLUGINS=kavronoperator). Once the
// main window is shown it types the Site ID of KAVRON_OPERATOR_SITE_ID, when set, on the
// Connection Configuration page and presses Update, then types the card number and
// amount of KAVRON_OPERATOR_SALE ("CARD AMOUNT") on the Transactions page, presses
// Submit, writes what came back to
// the file KAVRON_OPERATOR_REPORT (the response grid as TSV, header row first, or
// "message: " and the text of the box the program showed, with its details), and
// closes the main window as the close button does, which saves the settings.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QGenericPlugin>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int kTickMs = 100;
constexpr int kGiveUpTicks = 600;  // a minute

class Operator : public QObject {
 public:
  Operator() {
    const QStringList sale = qEnvironmentVariable("KAVRON_OPERATOR_SALE").split(u' ', Qt::SkipEmptyParts);
    card_ = sale.value(0);
    amount_ = sale.value(1);
    report_file_ = qEnvironmentVariable("KAVRON_OPERATOR_REPORT");
    site_id_ = qEnvironmentVariable("KAVRON_OPERATOR_SITE_ID");
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &Operator::Tick);
    timer->start(kTickMs);
  }

 private:
  // Runs also while the sale is under way, since the program lets events run while a
  // request waits and while a box is up: a box shown meanwhile is read and answered. (A
  // timer does not fire again while its own handler runs, so the sale runs from a timer
  // of its own.)
  void Tick() {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      report_ += "message: " + box->text() + "\n" + box->detailedText() + "\n";
      box->accept();
      return;
    }
    if (submitted_) return;
    if (++ticks_ > kGiveUpTicks) {
      Finish("no main window was shown\n");
      return;
    }
    QWidget* form = MainWindow();
    if (form == nullptr) return;
    submitted_ = true;
    QTimer::singleShot(0, form, [this, form] { Operate(form); });
  }

  void Operate(QWidget* form) {
    auto* pages = form->findChild<QTabWidget*>("pcTransactions");
    if (!site_id_.isEmpty() && pages != nullptr) {
      pages->setCurrentWidget(form->findChild<QWidget*>("tabConfiguration"));
      Type(form->findChild<QLineEdit*>("SiteID"), site_id_);
      Click(form->findChild<QAbstractButton*>("btnUpdate"));
      pages->setCurrentWidget(form->findChild<QWidget*>("tabSale"));
    }
    Type(form->findChild<QLineEdit*>("CardNumber"), card_);
    Type(form->findChild<QLineEdit*>("SaleAmount"), amount_);
    Click(form->findChild<QAbstractButton*>("btnSubmit"));  // returns when the reply has been handled
    Finish(report_ + GridText(form->findChild<QAbstractItemView*>("ResponseGrid")));
    form->close();
  }

  static QWidget* MainWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->objectName() == "Form1" && window->isVisible()) return window;
    }
    return nullptr;
  }

  static void Click(QAbstractButton* button) {
    if (button != nullptr) QTest::mouseClick(button, Qt::LeftButton);
  }

  static void Type(QLineEdit* edit, const QString& text) {
    if (edit == nullptr) return;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }

  static QString GridText(const QAbstractItemView* grid) {
    if (grid == nullptr || !grid->isVisible()) return {};
    const QAbstractItemModel* model = grid->model();
    QString text;
    for (int col = 0; col < model->columnCount(); ++col) {
      text += (col > 0 ? "\t" : "") + model->headerData(col, Qt::Horizontal).toString();
    }
    text += "\n";
    for (int row = 0; row < model->rowCount(); ++row) {
      for (int col = 0; col < model->columnCount(); ++col) {
        text += (col > 0 ? "\t" : "") + model->index(row, col).data().toString();
      }
      text += "\n";
    }
    return text;
  }

  void Finish(const QString& text) {
    QFile file(report_file_);
    if (file.open(QIODevice::WriteOnly)) file.write(text.toUtf8());
    if (MainWindow() == nullptr) QCoreApplication::exit(3);
  }

  QString card_;
  QString amount_;
  QString report_file_;
  QString site_id_;
  QString report_;
  bool submitted_ = false;
  int ticks_ = 0;
};

class OperatorPlugin : public QGenericPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "operator_plugin.json")

 public:
  QObject* create(const QString&, const QString&) override { return new Operator; }
};

}  // namespace

#include "operator_plugin.moc"
