// The tuner's form builds its stacked pages inside the stack, so that each
// control is styled once at start-up. That must change neither the widget
// tree nor a single pixel of any page: the form exactly as uic builds it is
// the reference.
#include "simbus.h"
#include "tuner/profiles/profilefolder.h"
#include "tuner/window/widget.h"
#include "ui_widget.h"      // the form as the window builds it
#include "ui_widgetplain.h" // the same form as uic builds it

#include <QStackedWidget>
#include <QtTest>

#include <memory>

namespace {

// Every widget below `root` in child order: class, name and parent's name.
QStringList treeOf(const QWidget *root)
{
    QStringList tree;
    const QList<QWidget *> widgets = root->findChildren<QWidget *>();
    for (const QWidget *widget : widgets) {
        tree << QStringLiteral("%1 %2 in %3")
                    .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(),
                         widget->parentWidget()->objectName());
    }
    return tree;
}

// Where every widget of a page that is shown lies.
QStringList placesOf(const QWidget *page)
{
    QStringList places;
    const QList<QWidget *> widgets = page->findChildren<QWidget *>();
    for (const QWidget *widget : widgets) {
        const QRect r = widget->geometry();
        places << QStringLiteral("%1 %2,%3 %4x%5 %6")
                      .arg(widget->objectName())
                      .arg(r.x())
                      .arg(r.y())
                      .arg(r.width())
                      .arg(r.height())
                      .arg(widget->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"));
    }
    return places;
}

// A form on a window of its own, shown, as the program shows it.
template <typename Form>
struct Built {
    Built()
    {
        window.setWindowFlags(window.windowFlags() | Qt::FramelessWindowHint);
        form.setupUi(&window);
        window.show();
    }
    QWidget *show(int index)
    {
        form.stackedWidget->setCurrentIndex(index);
        QWidget *page = form.stackedWidget->currentWidget();
        // Laid out as on screen.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return page;
    }
    QWidget window;
    Form form;
};

} // namespace

class TestFormPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameTree();
    void samePixels_data();
    void samePixels();

private:
    QTemporaryDir m_applicationFolder;
    std::unique_ptr<testsupport::SimBus> m_bus;
};

void TestFormPages::initTestCase()
{
    // The window brings in the images and the fonts the form names.
    profiles::setApplicationFolder(m_applicationFolder.path());
    m_bus = std::make_unique<testsupport::SimBus>();
    Widget window;
}

void TestFormPages::sameTree()
{
    Built<Ui::Widget> built;
    Built<Ui::WidgetPlain> reference;
    QCOMPARE(treeOf(built.form.stackedWidget), treeOf(reference.form.stackedWidget));
    for (int index = 0; index < 3; ++index) {
        QCOMPARE(built.form.stackedWidget->widget(index)->objectName(),
                 reference.form.stackedWidget->widget(index)->objectName());
    }
    QCOMPARE(built.form.stackedWidget->count(), 3);
    QCOMPARE(built.form.stackedWidget->currentIndex(), reference.form.stackedWidget->currentIndex());
}

void TestFormPages::samePixels_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("parameter setting") << 0;
    QTest::newRow("peripheral calibration") << 1;
    QTest::newRow("software and system information") << 2;
}

void TestFormPages::samePixels()
{
    QFETCH(int, index);
    Built<Ui::Widget> built;
    Built<Ui::WidgetPlain> reference;
    QWidget *page = built.show(index);
    QWidget *expected = reference.show(index);
    QCOMPARE(page->size(), QSize(1200, 675));
    QCOMPARE(placesOf(page), placesOf(expected));
    const QImage pixels = page->grab().toImage();
    QVERIFY(pixels == expected->grab().toImage());
    // And the page drew something: it is no plain colour.
    QImage plain(pixels.size(), pixels.format());
    plain.fill(pixels.pixel(0, 0));
    QVERIFY(pixels != plain);
}

QTEST_MAIN(TestFormPages)
#include "tst_formpages.moc"
