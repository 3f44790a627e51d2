#include "app/Bienvenue.h"

#include "app/window_icon.h"
#include "core/numbers.h"
#include "desktop/fonts.h"
#include "main_window/Window1.h"
#include "main_window/idle_state.h"

#include <QCloseEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <future>

namespace {
// The window's size, in points; the drawings are this size and twice it.
constexpr QSize pictureSize(478, 349);
} // namespace

Bienvenue::Bienvenue()
    : m_StaticText2(new QLabel(this)), m_Temporise(new QLabel(this)), m_Timer1(new QTimer(this)) {
    setObjectName(QStringLiteral("Bienvenue"));
    setWindowTitle(QStringLiteral("Bienvenue dans Vek Rovuzu"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    setFixedSize(pictureSize);

    // Four lines; the notice and contact use reserved example names, not real addresses.
    m_StaticText2->setText(QStringLiteral("Version 1.4\n© Équipe Vek Rovuzu\n"
                                          "vek-rovuzu.example\ncontact@vek-rovuzu.example"));
    m_StaticText2->setTextFormat(Qt::PlainText);
    m_StaticText2->setTextInteractionFlags(Qt::NoTextInteraction);
    m_StaticText2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_StaticText2->setFont(designFont(QStringLiteral("Helvetica"), 11));
    QPalette yellow = m_StaticText2->palette();
    yellow.setColor(QPalette::WindowText, QColor(0xFF, 0xD2, 0x33));
    m_StaticText2->setPalette(yellow);
    m_StaticText2->setGeometry(13, 159, 156, 62);

    // Below the visible area: it only holds the countdown.
    m_Temporise->setGeometry(175, 358, 100, 20);

    setAccessibleName(QStringLiteral("Bienvenue dans Vek Rovuzu"));
    m_Timer1->setInterval(700);
    connect(m_Timer1, &QTimer::timeout, this, &Bienvenue::Timer1_Action);
    Open();
    m_Timer1->start();
}

// The resources are compiled into a static library: they are registered before first use.
static void registerResources() {
    Q_INIT_RESOURCE(resources);
}

namespace {
// The two drawings, at the window's size (density 0) and twice it (density 1). Each is decoded
// once, when a screen of its density first asks for it: the sharp one takes three times as
// long, and a screen of one pixel a point never needs it. All calls come from the main thread.
class Drawings {
public:
    static Drawings& get() {
        static Drawings drawings;
        return drawings;
    }
    // Decodes the drawing on a thread of its own while the start-up goes on.
    void decodeAhead(int density) {
        if (!m_decoded[density] && !m_ahead[density].valid())
            m_ahead[density] = std::async(std::launch::async, [density] { return decode(density); });
    }
    const QImage& at(int density) {
        if (!m_decoded[density]) {
            m_images[density] =
                m_ahead[density].valid() ? m_ahead[density].get() : decode(density);
            m_decoded[density] = true;
        }
        return m_images[density];
    }

private:
    Drawings() { registerResources(); }
    static QImage decode(int density) {
        return QImage(density == 0 ? QStringLiteral(":/VekDuvida.jpg")
                                   : QStringLiteral(":/VekDuvida@2x.jpg"),
                      "JPG");
    }
    QImage m_images[2];
    bool m_decoded[2] = {false, false};
    std::future<QImage> m_ahead[2];
};

int densityFor(qreal devicePixelRatio) {
    return devicePixelRatio > 1.0 ? 1 : 0;
}
} // namespace

void Bienvenue::decodePictureAhead(qreal devicePixelRatio) {
    Drawings::get().decodeAhead(densityFor(devicePixelRatio));
}

QPixmap Bienvenue::picture(qreal devicePixelRatio) {
    Drawings& drawings = Drawings::get();
    const QImage* drawing = &drawings.at(densityFor(devicePixelRatio));
    if (drawing->isNull())
        drawing = &drawings.at(0);
    if (drawing->isNull())
        return QPixmap();
    // Scaled once for the density of the screen the window is on, then kept.
    static QPixmap scaled;
    const QSize pixels = (QSizeF(pictureSize) * devicePixelRatio).toSize();
    if (scaled.isNull() || scaled.size() != pixels ||
        scaled.devicePixelRatio() != devicePixelRatio) {
        scaled = QPixmap::fromImage(
            drawing->size() == pixels
                ? *drawing
                : drawing->scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        scaled.setDevicePixelRatio(devicePixelRatio);
    }
    return scaled;
}

void Bienvenue::Open() {
    m_Temporise->setText(QStringLiteral("2"));
}

void Bienvenue::Timer1_Action() {
    const qint32 n = Numbers::wholeNumberAtStart(m_Temporise->text()) - 1;
    if (n >= 1) {
        m_Temporise->setText(QString::number(n));
        return;
    }
    m_Timer1->stop();
    hide();
    Methodes::etat_repos(Window1::instance());
    WindowIcon::install(); // where the welcome window was never drawn
    Window1::instance()->show();
}

void Bienvenue::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPixmap shown = picture(devicePixelRatioF());
    if (!shown.isNull())
        painter.drawPixmap(rect(), shown);
    else
        painter.fillRect(rect(), palette().window());
    if (!m_painted) {
        m_painted = true;
        emit firstPainted();
    }
}

void Bienvenue::mousePressEvent(QMouseEvent*) {
    hide();
}

void Bienvenue::reject() {
    hide();
}

void Bienvenue::closeEvent(QCloseEvent* event) {
    event->ignore();
    hide();
}
