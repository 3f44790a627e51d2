#include "app/focus_ring_style.h"
#include "main_window/colour_contrast.h"
#include "main_window/drawn_text.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTest>
#include <QWidget>
#include <functional>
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

QString sixteenBits(const QColor& colour) {
    const QRgba64 c = colour.rgba64();
    return QStringLiteral("(%1, %2, %3, %4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(c.alpha());
}

int closeTo(QRgb a, QColor b) {
    return std::abs(qRed(a) - b.red()) + std::abs(qGreen(a) - b.green()) +
           std::abs(qBlue(a) - b.blue());
}

// A widget that draws one text through its style, as a label does, with its painter set up
// first as a case asks, and keeps what the style tells it of the texts drawn on it.
class ListeningWidget : public QWidget, public DrawnTextListener {
public:
    static constexpr QRect textRect{4, 3, 90, 20};
    static constexpr int textFlags = Qt::AlignLeft | Qt::AlignVCenter;
    std::function<void(QPainter&)> setUp;
    QList<DrawnText> told;

    void itemTextDrawn(const DrawnText& text) override { told.append(text); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (setUp)
            setUp(painter);
        style()->drawItemText(&painter, textRect, textFlags, palette(), true,
                              QStringLiteral("Départ 12"), QPalette::WindowText);
    }
};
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

    // The style tells the widget it paints on, when that widget listens, what it needs to draw
    // a text again alone; not a text drawn with a transform, an opacity or a composition of the
    // painter's own, which that would not draw as it was.
    void theWidgetPaintedOnIsToldWhereItsTextGoes_data() {
        QTest::addColumn<std::function<void(QPainter&)>>("setUp");
        QTest::addColumn<bool>("toldWhere");
        QTest::newRow("plain") << std::function<void(QPainter&)>() << true;
        QTest::newRow("moved") << std::function<void(QPainter&)>([](QPainter& p) {
            p.translate(2, 0);
        }) << false;
        QTest::newRow("translucent")
            << std::function<void(QPainter&)>([](QPainter& p) { p.setOpacity(0.5); }) << false;
        QTest::newRow("composed") << std::function<void(QPainter&)>([](QPainter& p) {
            p.setCompositionMode(QPainter::CompositionMode_Plus);
        }) << false;
    }
    void theWidgetPaintedOnIsToldWhereItsTextGoes() {
        QFETCH(std::function<void(QPainter&)>, setUp);
        QFETCH(bool, toldWhere);
        FocusRingStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
        ListeningWidget widget;
        widget.setStyle(&style);
        widget.setFont(QFont(QStringLiteral("DejaVu Sans"), 11));
        QPalette colours = widget.palette(); // a text colour of its own, drawn again or not
        colours.setColor(QPalette::WindowText, QColor(150, 0, 0));
        widget.setPalette(colours);
        widget.resize(100, 26);
        widget.setUp = setUp;
        const QImage painted = widget.grab().toImage();
        if (!toldWhere) {
            QCOMPARE(widget.told.size(), 0);
            return;
        }
        QCOMPARE(widget.told.size(), 1);
        const DrawnText told = widget.told.first();
        QCOMPARE(told.style.data(), static_cast<const QStyle*>(&style));
        QCOMPARE(told.rect, ListeningWidget::textRect);
        QCOMPARE(told.flags, ListeningWidget::textFlags);
        QCOMPARE(told.text, QStringLiteral("Départ 12"));
        QCOMPARE(told.role, QPalette::WindowText);
        QCOMPARE(told.font, widget.font());
        // Drawn again alone from what was told, over the same background: the same pixels.
        QImage again(painted.size(), painted.format());
        again.setDevicePixelRatio(painted.devicePixelRatio());
        again.fill(widget.palette().color(QPalette::Window));
        QPainter painter(&again);
        painter.setFont(told.font);
        painter.setRenderHints(painter.renderHints(), false);
        painter.setRenderHints(told.hints, true);
        painter.setLayoutDirection(told.direction);
        painter.setBrushOrigin(told.brushOrigin);
        told.style->drawItemText(&painter, told.rect, told.flags, told.palette, told.enabled,
                                 told.text, told.role);
        painter.end();
        QVERIFY(again == painted);
    }

    // The program's style keeps a theme's selection colour exactly when its text reaches
    // 4.5:1 on it; one that does not is moved, its hue kept, to 4.5:1 and hardly further.
    void theSelectionColourIsMovedOnlyWhenUnreadable_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("highlight");
        QTest::addColumn<QColor>("text");
        const QColor white(Qt::white);
        const QColor black(Qt::black);
        // Light themes: white text on the selection.
        QTest::newRow("light, Fusion's own blue, 3.69")
            << false << QColor(0x30, 0x8c, 0xc6) << white;
        QTest::newRow("light, grey just short, 4.48") << false << QColor(0x77, 0x77, 0x77) << white;
        QTest::newRow("light, yellow, 1.51") << false << QColor(0xff, 0xcc, 0x00) << white;
        QTest::newRow("light, readable blue, 5.30") << false << QColor(0x1f, 0x6f, 0xb0) << white;
        QTest::newRow("light, just readable, 4.64") << false << QColor(0x2b, 0x79, 0xb8) << white;
        QTest::newRow("light, readable, finer than 8 bits")
            << false << QColor::fromRgbF(0.1234f, 0.3456f, 0.5678f) << white;
        // Dark themes: a light text on a deep selection, or a dark text on a bright one.
        QTest::newRow("dark, Breeze blue, 2.43")
            << true << QColor(0x3d, 0xae, 0xe9) << QColor(0xfc, 0xfc, 0xfc);
        QTest::newRow("dark, grey under black, 3.00") << true << QColor(0x59, 0x59, 0x59) << black;
        QTest::newRow("dark, violet under black, 4.14")
            << true << QColor(0x6a, 0x6a, 0x9a) << black;
        QTest::newRow("dark, Adwaita-Dark blue, 7.60") << true << QColor(0x15, 0x53, 0x9e) << white;
        QTest::newRow("dark, light blue under black, 8.25")
            << true << QColor(0x5a, 0xa9, 0xe6) << black;
        QTest::newRow("dark, just readable, 4.99")
            << true << QColor(0x1e, 0x6a, 0xa0) << QColor(0xee, 0xee, 0xee);
    }
    void theSelectionColourIsMovedOnlyWhenUnreadable() {
        QFETCH(bool, dark);
        QFETCH(QColor, highlight);
        QFETCH(QColor, text);
        using ColourContrast::ratio;
        FocusRingStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
        QPalette palette = style.standardPalette();
        if (dark) {
            palette.setColor(QPalette::Window, QColor(0x2a, 0x2e, 0x32));
            palette.setColor(QPalette::Base, QColor(0x1b, 0x1e, 0x20));
            palette.setColor(QPalette::Text, QColor(0xfc, 0xfc, 0xfc));
            palette.setColor(QPalette::WindowText, QColor(0xfc, 0xfc, 0xfc));
        }
        const QColor disabledHighlight(0x91, 0x91, 0x91);
        palette.setColor(QPalette::Disabled, QPalette::Highlight, disabledHighlight);
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, QPalette::Highlight, highlight);
            palette.setColor(group, QPalette::HighlightedText, text);
        }
        QPalette polished = palette;
        style.polish(polished);

        const double before = ratio(highlight, text);
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            const QColor after = polished.color(group, QPalette::Highlight);
            QCOMPARE(polished.color(group, QPalette::HighlightedText), text);
            if (before >= ColourContrast::readableText) {
                // Compared to 16 bits a channel: two colours of one #rrggbb name may differ.
                QVERIFY2(after == highlight,
                         qPrintable(QStringLiteral("%1 became %2")
                                        .arg(sixteenBits(highlight), sixteenBits(after))));
                continue;
            }
            const double reached = ratio(after, text);
            QVERIFY2(reached >= ColourContrast::readableText &&
                         reached <= ColourContrast::readableText + ColourContrast::selectionMargin,
                     qPrintable(QStringLiteral("%1 → %2: %3:1")
                                    .arg(highlight.name(), after.name())
                                    .arg(reached, 0, 'f', 3)));
            // Darker under a lighter text, lighter under a darker one, of the same hue.
            const bool lighterText = ColourContrast::relativeLuminance(text) >
                                     ColourContrast::relativeLuminance(highlight);
            QCOMPARE(after.lightness() < highlight.lightness(), lighterText);
            if (highlight.hslSaturation() > 0 && after.lightness() > 20 && after.lightness() < 235)
                QVERIFY2(std::abs(after.hslHue() - highlight.hslHue()) <= 3,
                         qPrintable(after.name()));
        }
        QCOMPARE(polished.color(QPalette::Disabled, QPalette::Highlight), disabledHighlight);
    }
};

QTEST_MAIN(FocusRingTest)
#include "tst_focus_ring.moc"
