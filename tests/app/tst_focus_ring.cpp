#include "app/focus_ring_style.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTest>
#include <memory>

namespace {
QImage renderButton(const QStyle& style, const QPalette& palette, bool focused) {
    QStyleOptionButton option;
    option.rect = QRect(0, 0, 120, 30);
    option.text = QStringLiteral("Départ");
    option.palette = palette;
    option.features = QStyleOptionButton::DefaultButton; // the default mark is drawn too
    option.state = QStyle::State_Enabled | QStyle::State_Raised |
                   (focused ? QStyle::State_HasFocus : QStyle::State_None);
    QImage image(option.rect.size(), QImage::Format_ARGB32);
    image.fill(palette.color(QPalette::Window));
    QPainter painter(&image);
    style.drawControl(QStyle::CE_PushButton, &option, &painter, nullptr);
    return image;
}

int closeTo(QRgb a, QColor b) {
    return std::abs(qRed(a) - b.red()) + std::abs(qGreen(a) - b.green()) +
           std::abs(qBlue(a) - b.blue());
}
} // namespace

// The button with the keyboard focus shows a ring of the highlight colour that the default
// button's own mark does not have, on a light palette and on a dark one.
class FocusRingTest : public QObject {
    Q_OBJECT
private slots:
    void theFocusedButtonShowsARing_data() {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("light")
            << QStyleFactory::create(QStringLiteral("Fusion"))->standardPalette();
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
        dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
        dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
        dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
        dark.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
        QTest::newRow("dark") << dark;
    }
    void theFocusedButtonShowsARing() {
        QFETCH(QPalette, palette);
        const FocusRingStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
        const QImage marked = renderButton(style, palette, false);
        const QImage focused = renderButton(style, palette, true);
        const QColor ring = palette.color(QPalette::Highlight);
        int ringOnlyWhenFocused = 0;
        int ringColourWithoutFocus = 0;
        for (int y = 0; y < focused.height(); ++y)
            for (int x = 0; x < focused.width(); ++x) {
                if (closeTo(marked.pixel(x, y), ring) < 40)
                    ++ringColourWithoutFocus;
                else if (closeTo(focused.pixel(x, y), ring) < 40)
                    ++ringOnlyWhenFocused;
            }
        // A ring all round (about 2 × (114 + 24) pixels long), which the default mark alone
        // does not draw.
        QVERIFY2(ringOnlyWhenFocused > 200, qPrintable(QString::number(ringOnlyWhenFocused)));
        QVERIFY2(ringColourWithoutFocus < ringOnlyWhenFocused / 4,
                 qPrintable(QString::number(ringColourWithoutFocus)));
    }
};

QTEST_MAIN(FocusRingTest)
#include "tst_focus_ring.moc"
