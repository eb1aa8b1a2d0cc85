// The pattern every screen is built on: the page base, layouts in design units, buttons and tap
// areas on QAbstractButton, the navigator's router, toasts and the list view that builds only
// what is visible.

#include <QAbstractListModel>
#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <set>

#include "clocked_root.h"
#include "coro_test.h"
#include "route/kiosk_root.h"
#include "services/translation_service.h"
#include "test_clock.h"
#include "ui/app_fonts.h"
#include "ui/design_scale.h"
#include "ui/navigator.h"
#include "ui/page.h"
#include "ui/plain_label.h"
#include "ui/scaled_layout.h"
#include "ui/screen_host.h"
#include "ui/toast_service.h"
#include "widgets/list_view.h"
#include "widgets/tap_area.h"

namespace {

// A page that counts the base's calls.
class CountingPage : public Page {
  Q_OBJECT
 public:
  CountingPage(TranslationService& translations, const QString& name) : Page(translations, name) {
    label_ = plainLabel(QString(), this);
    label_->setObjectName(QStringLiteral("countingLabel"));
    (new ScaledColumn(this))->addWidget(label_);
  }
  int retranslations = 0;
  int relayouts = 0;
  QLabel* label() const { return label_; }

 protected:
  void retranslate() override {
    ++retranslations;
    label_->setText(translations().translate(QStringLiteral("back")));
  }
  void relayout() override {
    ++relayouts;
    label_->setFont(DesignScale::font(40));
  }

 private:
  QLabel* label_;
};

RouteTable countingRoutes(TranslationService& translations) {
  RouteTable table;
  for (const QString name : {"/menu", "/viewOrder"})
    table.add(name, [&translations, name](const QVariant&) {
      return new CountingPage(translations, name);
    });
  return table;
}

void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Rows 0..n-1 that remember which rows were asked for their text.
class CountingModel : public QAbstractListModel {
 public:
  explicit CountingModel(int rows) : rows_(rows) {}
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : rows_;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::DisplayRole) asked.insert(index.row());
    return role == Qt::DisplayRole ? QVariant(QStringLiteral("Item %1").arg(index.row()))
                                   : QVariant();
  }
  mutable std::set<int> asked;

 private:
  int rows_;
};

class CountingDelegate : public RowDelegate {
 public:
  CountingDelegate() : RowDelegate(88) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    painted.insert(index.row());
    painter->drawText(option.rect, Qt::AlignCenter, index.data().toString());
  }
  mutable std::set<int> painted;
};

}  // namespace

class PagePatternTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    AppFonts::install();
    root_.translations().loadTables();
  }
  void init() { root_.translations().setLocale(u"en_US"); }
  void cleanup() {
    root_.toasts().dismiss();
    host_.reset();
    flushDeletes();
    root_.translations().setLocale(u"en_US");
    DesignScale::setWindowSize(QSizeF(540, 960));
    clock_.restart();  // a fresh clock for the next test
  }

  void pageRetranslatesAndRelaysOutOncePerChange() {
    makeHost(QSize(540, 960));
    Navigator* nav = host_->navigator();
    nav->push("/menu", {}, Navigator::Transition::None);
    auto* page = qobject_cast<CountingPage*>(nav->currentPage());
    QVERIFY(page);
    QVERIFY(QTest::qWaitForWindowExposed(host_.get()));
    QCOMPARE(page->objectName(), QString("/menu"));
    QVERIFY(page->autoFillBackground());
    QCOMPARE(page->palette().color(QPalette::Window), QColor(Qt::white));
    // Built once before it shows, texts first.
    QCOMPARE(page->retranslations, 1);
    QCOMPARE(page->relayouts, 1);
    QCOMPARE(page->label()->text(), QString("Back"));

    // A language change: texts only.
    root_.translations().setLocale(u"zh_CH");
    QCOMPARE(page->retranslations, 2);
    QCOMPARE(page->relayouts, 1);
    QCOMPARE(page->label()->text(), QString("返回"));
    root_.translations().setLocale(u"zh_CH");  // no change, nothing to do
    QCOMPARE(page->retranslations, 2);

    // A window resize changes the page's size and the scale: one relayout.
    host_->resize(1080, 1920);
    QCOMPARE(DesignScale::factor(), 1.0);
    QCOMPARE(page->relayouts, 2);
    QCOMPARE(page->label()->font().pixelSize(), 40);
    // A scale change alone, and a resize alone, each lay out once more.
    DesignScale::setWindowSize(QSizeF(270, 480));
    QCOMPARE(page->relayouts, 3);
    QCOMPARE(page->label()->font().pixelSize(), 10);
    host_->resize(1080, 1900);
    QCOMPARE(page->relayouts, 4);
    QCOMPARE(page->retranslations, 2);
  }

  void topPageIsTheNavigatorsCurrentOne() {
    makeHost(QSize(540, 960));
    Navigator* nav = host_->navigator();
    nav->push("/menu", {}, Navigator::Transition::None);
    auto* menu = qobject_cast<Page*>(nav->currentPage());
    QVERIFY(menu && menu->isTopPage());
    QCOMPARE(menu->navigator(), nav);
    nav->push("/viewOrder", {}, Navigator::Transition::Slide);
    auto* review = qobject_cast<Page*>(nav->currentPage());
    // Once another page is on its way in, taps on the one below are late.
    QVERIFY(!menu->isTopPage());
    QVERIFY(review->isTopPage());
    nav->finishTransition();
    QVERIFY(nav->pop());
    QVERIFY(menu->isTopPage());
    CountingPage loose(root_.translations(), "/loose");
    QVERIFY(!loose.isTopPage());
    QVERIFY(!loose.navigator());
  }

  void navigatorRouterKeepsTheRouteName() {
    makeHost(QSize(540, 960));
    Navigator* nav = host_->navigator();
    RouteTable router;
    router.add(
        "/", [this](const QVariant&) { return new CountingPage(root_.translations(), "attract"); });
    nav->setRouter(router);
    nav->push("/menu", {}, Navigator::Transition::None);
    nav->push("/viewOrder", {}, Navigator::Transition::None);
    nav->navigateTo("/", true, Navigator::Transition::None);
    QCOMPARE(nav->currentPage()->objectName(), QString("attract"));
    QCOMPARE(nav->depth(), 1);
    QCOMPARE(nav->currentRouteName(), QString("/viewOrder"));  // kept
    nav->navigateTo("/", false, Navigator::Transition::None);
    QCOMPARE(nav->depth(), 2);
    // A path the router does not know opens nothing.
    TaskRun<QVariant> missing(nav->navigateTo("/nowhere"));
    QVERIFY(missing.done());
    QVERIFY(!missing.value()->isValid());
    QCOMPARE(nav->depth(), 2);
  }

  void scaledLayoutsFollowTheScale_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<double>("factor");
    QTest::newRow("half") << QSize(540, 960) << 0.5;
    QTest::newRow("design") << QSize(1080, 1920) << 1.0;
  }
  void scaledLayoutsFollowTheScale() {
    QFETCH(QSize, window);
    QFETCH(double, factor);
    // Built at another scale than the one checked: the values follow the change.
    DesignScale::setWindowSize(QSizeF(factor == 1.0 ? QSize(540, 960) : QSize(1080, 1920)));
    QWidget root;
    auto* column = new ScaledColumn(&root);
    column->setMargins(20, 40, 20, 40);
    auto* top = new QWidget(&root);
    column->addFixed(top, 200, 100);
    column->addGap(30);
    auto* row = new ScaledRow;
    row->setGap(16);
    auto* left = new QWidget(&root);
    auto* right = new QWidget(&root);
    row->addFixed(left, 100, 60);
    row->addFixed(right, 100, 60);
    row->addStretch();
    column->addLayout(row);
    column->addStretch();
    auto* corner = new QWidget(&root);
    auto* overlay = new ScaledGrid;
    overlay->setMargins(0, 10, 10, 0);
    overlay->addFixed(corner, 0, 0, 50, 50, Qt::AlignRight | Qt::AlignTop);
    column->addLayout(overlay);

    DesignScale::setWindowSize(QSizeF(window));
    QCOMPARE(DesignScale::factor(), factor);
    root.resize(window);
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    column->activate();
    const auto px = [factor](double units) { return int(std::lround(units * factor)); };
    QCOMPARE(top->geometry(), QRect(px(20), px(40), px(200), px(100)));
    QCOMPARE(left->geometry(), QRect(px(20), px(40 + 100 + 30), px(100), px(60)));
    QCOMPARE(right->x(), px(20) + px(100) + px(16));
    QCOMPARE(right->size(), QSize(px(100), px(60)));
    QCOMPARE(corner->size(), QSize(px(50), px(50)));
    QCOMPARE(corner->geometry().right(), window.width() - px(20) - px(10) - 1);
  }

  void tapAreaClicksOnRelease() {
    TapArea area;
    area.resize(100, 100);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QVERIFY(qobject_cast<QAbstractButton*>(&area));
    QCOMPARE(area.focusPolicy(), Qt::NoFocus);
    // What lies inside draws in window colours, not the button's.
    QLabel* label = plainLabel("Back", &area);
    setLabelColor(label, Qt::red);
    QCOMPARE(label->palette().color(label->foregroundRole()), QColor(Qt::red));
    QSignalSpy clicks(&area, &QAbstractButton::clicked);
    QSignalSpy taps(&area, &TapArea::tapped);
    QTest::mouseClick(&area, Qt::LeftButton, {}, QPoint(50, 50));
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(taps.size(), 1);
    // Released outside: no tap.
    QTest::mousePress(&area, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseRelease(&area, Qt::LeftButton, {}, QPoint(150, 50));
    QCOMPARE(taps.size(), 1);
  }

  void heldTapAreaRepeatsOnTheClock_data() {
    QTest::addColumn<bool>("repeating");
    QTest::addColumn<int>("holdMs");
    QTest::addColumn<int>("clicks");  // including the release's
    QTest::newRow("off") << false << 1000 << 1;
    QTest::newRow("short hold") << true << 299 << 1;
    QTest::newRow("the delay") << true << 300 << 2;
    QTest::newRow("delay and two intervals") << true << 500 << 4;
  }
  void heldTapAreaRepeatsOnTheClock() {
    QFETCH(bool, repeating);
    QFETCH(int, holdMs);
    QFETCH(int, clicks);
    TapArea area(clock_);
    area.setRepeating(repeating, 300, 100);
    area.resize(100, 100);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QSignalSpy spy(&area, &TapArea::tapped);
    QTest::mousePress(&area, Qt::LeftButton, {}, QPoint(50, 50));
    clock_.advance(holdMs);
    QCOMPARE(spy.size(), clicks - 1);
    QTest::mouseRelease(&area, Qt::LeftButton, {}, QPoint(50, 50));
    QCOMPARE(spy.size(), clicks);
    clock_.advance(2000);  // released: no more repeats
    QCOMPARE(spy.size(), clicks);
  }

  void checkableTapAreasInAGroup() {
    QWidget row;
    row.resize(200, 100);
    auto* english = new TapArea(&row);
    auto* chinese = new TapArea(&row);
    english->setGeometry(0, 0, 100, 100);
    chinese->setGeometry(100, 0, 100, 100);
    QButtonGroup group;
    for (TapArea* area : {english, chinese}) area->setCheckable(true);
    group.addButton(english, 0);
    group.addButton(chinese, 1);
    english->setChecked(true);
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    QSignalSpy chosen(&group, &QButtonGroup::idClicked);
    QTest::mouseClick(row.windowHandle(), Qt::LeftButton, {}, QPoint(150, 50));
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.at(0).at(0).toInt(), 1);
    QVERIFY(chinese->isChecked());
    QVERIFY(!english->isChecked());
  }

  void toastFitsFortyCharactersOnOneLine_data() {
    QTest::addColumn<QSize>("window");
    QTest::newRow("1080 wide") << QSize(1080, 1920);
    QTest::newRow("540 wide") << QSize(540, 960);
  }
  void toastFitsFortyCharactersOnOneLine() {
    QFETCH(QSize, window);
    makeHost(window);
    QVERIFY(QTest::qWaitForWindowExposed(host_.get()));
    const QString forty = QStringLiteral("Please check your network and try again.");
    QCOMPARE(forty.size(), 40);
    for (const QString& text : {QStringLiteral("Please check your network."), forty}) {
      root_.toasts().show(text);
      auto* label = root_.toasts().overlayWidget()->findChild<QLabel*>();
      QVERIFY(label);
      QVERIFY2(label->height() < 2 * QFontMetrics(label->font()).lineSpacing(),
               qPrintable(QStringLiteral("%1 px high").arg(label->height())));
      QVERIFY(label->parentWidget()->width() <= window.width());
    }
    // A longer text wraps within the window.
    root_.toasts().show(forty.repeated(3));
    auto* box = root_.toasts().overlayWidget()->findChild<QLabel*>()->parentWidget();
    QVERIFY(box->width() <= int(window.width() * 0.8));
  }

  // Every line of a toast lies inside its box: one line when the text fits at the widest box,
  // a box as high as the lines need otherwise. The longest toasts of the screens, top and centre.
  void toastLinesStayInsideTheBox_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");  // used when no key is given
    QTest::addColumn<int>("position");
    const QString outside = QStringLiteral("The account is locked. ").repeated(6);
    for (const QSize window : {QSize(1080, 1920), QSize(1920, 1080), QSize(540, 960)}) {
      for (const QString locale : {"en_US", "zh_CH"}) {
        const QString row = QStringLiteral("%1x%2 %3 ")
                                .arg(window.width())
                                .arg(window.height())
                                .arg(locale.left(2));
        const auto add = [&](const char* name, const char* key, const QString& text,
                             ToastPosition position) {
          QTest::newRow(qPrintable(row + name))
              << window << locale << QString::fromLatin1(key) << text << int(position);
        };
        add("at least for a group", "option.atLeast", {}, ToastPosition::Center);
        add("at least", "option.mustSelect", {}, ToastPosition::Center);
        add("sign", "signature.signName", {}, ToastPosition::Center);
        add("network", "JoinLoyalty.checkNetwork", {}, ToastPosition::Top);
        add("server message", "", outside, ToastPosition::Top);
      }
    }
  }
  void toastLinesStayInsideTheBox() {
    QFETCH(QSize, window);
    QFETCH(QString, locale);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(int, position);
    root_.translations().setLocale(locale);
    makeHost(window);
    QVERIFY(QTest::qWaitForWindowExposed(host_.get()));
    if (!key.isEmpty())
      text =
          root_.translations().translate(key, {{QStringLiteral("min"), QStringLiteral("1")},
                                               {QStringLiteral("name"), QStringLiteral("Main")}});
    QVERIFY(!text.contains(QLatin1Char('{')));
    root_.toasts().show(text, {ToastPosition(position)});
    QWidget* overlay = root_.toasts().overlayWidget();
    auto* label = overlay->findChild<QLabel*>();
    QVERIFY(label);
    QWidget* box = label->parentWidget();
    QCOMPARE(overlay->geometry(), host_->rect());
    QVERIFY(overlay->rect().contains(box->geometry()));
    QVERIFY(host_->navigator()->geometry().contains(box->geometry()));
    QVERIFY(box->rect().contains(label->geometry()));
    // The lines as the label breaks them at its width, all within its height.
    QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
             qPrintable(QStringLiteral("%1 px of lines in a label %2x%3")
                            .arg(label->heightForWidth(label->width()))
                            .arg(label->width())
                            .arg(label->height())));
    const QFontMetrics metrics(label->font());
    const QMargins margins = box->layout()->contentsMargins();
    // 80 % of the screens' column, where the customers' toasts lie.
    const int widest = int(host_->navigator()->width() * 0.8) - margins.left() - margins.right();
    const bool fits = metrics.horizontalAdvance(text) < widest;
    QCOMPARE(label->height() < 2 * metrics.lineSpacing(), fits);
  }

  void listViewBuildsOnlyVisibleRows() {
    DesignScale::setWindowSize(QSizeF(1080, 1920));
    ListView list;
    CountingModel model(5000);
    auto* delegate = new CountingDelegate;
    list.setRowDelegate(delegate);
    list.setModel(&model);
    list.resize(600, 890);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QCOMPARE(list.rowRect(0).width(), 600);
    list.viewport()->repaint();
    const int capacity = list.visibleRowCapacity();
    QCOMPARE(capacity, 890 / 88 + 2);
    QVERIFY(!delegate->painted.empty());
    QVERIFY(int(delegate->painted.size()) <= capacity);
    QVERIFY(*delegate->painted.rbegin() < capacity);
    QVERIFY(int(model.asked.size()) <= capacity);
    QCOMPARE(list.viewport()->findChildren<QWidget*>().size(), 0);  // no widget per row
    QCOMPARE(list.verticalScrollBar()->maximum(), 5000 * 88 - list.viewport()->height());

    // Far down the list: again only what is in sight.
    delegate->painted.clear();
    model.asked.clear();
    list.scrollTo(model.index(2500, 0), QAbstractItemView::PositionAtTop);
    list.viewport()->repaint();
    QVERIFY(!delegate->painted.empty());
    QVERIFY(*delegate->painted.begin() >= 2500);
    QVERIFY(*delegate->painted.rbegin() < 2500 + capacity);
    QVERIFY(int(model.asked.size()) <= capacity);

    // A tap on a row names it.
    QSignalSpy tapped(&list, &ListView::rowTapped);
    const QRect row = list.rowRect(2502);
    QVERIFY2(list.viewport()->rect().contains(row),
             qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                            .arg(row.x())
                            .arg(row.y())
                            .arg(row.width())
                            .arg(row.height())
                            .arg(list.viewport()->width())
                            .arg(list.viewport()->height())));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row.center());
    QCOMPARE(tapped.size(), 1);
    QCOMPARE(tapped.at(0).at(0).toInt(), 2502);

    // Rows follow the width and the design scale.
    list.resize(500, 890);
    QCOMPARE(list.rowRect(0).width(), 500);
    DesignScale::setWindowSize(QSizeF(540, 960));
    list.doItemsLayout();
    QCOMPARE(list.rowRect(0).height(), 44);
  }

 private:
  void makeHost(QSize size) {
    host_ =
        std::make_unique<ScreenHost>(clock_, root_.toasts(), countingRoutes(root_.translations()));
    host_->resize(size);
    host_->show();
  }

  TestClock clock_;                  // the root's and the screens'
  KioskRoot root_{onClock(clock_)};  // its translations are the pages', its toasts the host's
  std::unique_ptr<ScreenHost> host_;
};

QTEST_MAIN(PagePatternTest)
#include "page_pattern_test.moc"
