#include "pharmacy/TImpFarma.h"

#include "data/TSeguridad.h"
#include "pharmacy/Comprobante.h"
#include "platform/Dialogs.h"
#include "platform/Printing.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

TImpFarma::TImpFarma(Navegador& w) : Page(w, QStringLiteral("tImpFarma"))
{
    auto* layout = new QVBoxLayout(this);
    Edit16 = title(QStringLiteral("Edit16"), QStringLiteral("Comprobante"));
    Label6 = label(QStringLiteral("Label6"),
                   QStringLiteral("Si desea puede imprimir este formulario para pegar los "
                                  "troqueles y solicitar la firma del afiliado"));
    mImpFarma = new QPlainTextEdit(this);
    mImpFarma->setObjectName(QStringLiteral("mImpFarma"));
    mImpFarma->setReadOnly(true);
    FarmaciaImprimir = button(QStringLiteral("FarmaciaImprimir"), QStringLiteral("Imprimir"));
    FarmaciaElegirImpresora =
        button(QStringLiteral("FarmaciaElegirImpresora"), QString::fromUtf8("Elegir impresora…"));
    FarmaciaCancelarImpresion = button(QStringLiteral("FarmaciaCancelarImpresion"), QStringLiteral("Salir"));
    layout->addWidget(Edit16);
    layout->addWidget(Label6);
    layout->addWidget(mImpFarma, 1);
    auto* botones = new QHBoxLayout;
    botones->addWidget(FarmaciaImprimir);
    botones->addWidget(FarmaciaElegirImpresora);
    botones->addWidget(FarmaciaCancelarImpresion);
    layout->addLayout(botones);

    m_impresion = new PrintQueue(this);
    // A job that could not be printed says so once the counter is free for a message.
    connect(m_impresion, &PrintQueue::printed, this, [this](bool impreso) {
        if (!impreso)
            IoThread::whenIdle(this, [] {
                Dialogs::instance().message(QStringLiteral("No se pudo imprimir el comprobante."));
            });
    });

    connect(FarmaciaImprimir, &QPushButton::clicked, this, &TImpFarma::FarmaciaImprimirClick);
    connect(FarmaciaElegirImpresora, &QPushButton::clicked, this, &TImpFarma::FarmaciaElegirImpresoraClick);
    connect(FarmaciaCancelarImpresion, &QPushButton::clicked, this,
            &TImpFarma::FarmaciaCancelarImpresionClick);
    win.addShortcut(Qt::Key_F5, QEvent::KeyPress, [this] {
        return ImprimirExecute(QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
    });
}

// The memo shows a voucher from its first line. Text set while the memo has no height yet (the
// page is built hidden on the run's first voucher) would otherwise be left scrolled down.
void TImpFarma::mostrar(const QStringList& lineas)
{
    mImpFarma->setPlainText(lineas.join(u'\n'));
    mImpFarma->verticalScrollBar()->setValue(0);
}

void TImpFarma::imprimir_comp_farmacia(const Comprobante::Datos& comprobante)
{
    m_reimpresion = false;
    m_comprobante = comprobante;
    mostrar(Comprobante::pagina1(QDate::currentDate(), m_comprobante));
}

void TImpFarma::imprimir_comp_farmacia2()
{
    mostrar(Comprobante::pagina2(QDate::currentDate(), m_comprobante));
}

void TImpFarma::FarmaciaImprimirClick()
{
    imprimir(false);
}

void TImpFarma::FarmaciaElegirImpresoraClick()
{
    imprimir(true);
}

// Every page of the voucher goes as one job to the printer, without waiting for it; the counter is
// then ready for the next prescription, whether the voucher was printed or the dialog cancelled.
void TImpFarma::imprimir(bool elegirImpresora)
{
    const std::optional<Printing::Printer> impresora = Printing::printerFor(elegirImpresora);
    QStringList paginas{mImpFarma->toPlainText()};
    if (!m_reimpresion && m_comprobante.segundaPagina()) {
        imprimir_comp_farmacia2();
        paginas << mImpFarma->toPlainText();
    }
    if (impresora)
        m_impresion->print(paginas, *impresora);
    FarmaciaCancelarImpresionClick();
}

bool TImpFarma::ImprimirExecute(bool elegirImpresora)
{
    if (!win.isCurrentInItsControl(this))
        return false;
    imprimir(elegirImpresora);
    return true;
}

void TImpFarma::mostrarReimpresion(const QStringList& comprobante)
{
    m_reimpresion = true;
    mostrar(comprobante);
    verComprobante();
}

bool TImpFarma::tieneComprobante() const
{
    return mImpFarma->toPlainText().size() > 1;
}

void TImpFarma::verComprobante()
{
    win.showPage(this);
    // Enter prints, whichever button was used the last time.
    FarmaciaImprimir->setFocus();
}

void TImpFarma::FarmaciaCancelarImpresionClick()
{
    m_reimpresion = false;
    m_comprobante = {};
    emit volverAFarmacia();
}
