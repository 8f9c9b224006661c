#include "pharmacy/TImpFarma.h"

#include "data/TSeguridad.h"
#include "pharmacy/Comprobante.h"
#include "platform/Printing.h"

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
    FarmaciaCancelarImpresion = button(QStringLiteral("FarmaciaCancelarImpresion"), QStringLiteral("Salir"));
    layout->addWidget(Edit16);
    layout->addWidget(Label6);
    layout->addWidget(mImpFarma, 1);
    auto* botones = new QHBoxLayout;
    botones->addWidget(FarmaciaImprimir);
    botones->addWidget(FarmaciaCancelarImpresion);
    layout->addLayout(botones);

    connect(FarmaciaImprimir, &QPushButton::clicked, this, &TImpFarma::FarmaciaImprimirClick);
    connect(FarmaciaCancelarImpresion, &QPushButton::clicked, this,
            &TImpFarma::FarmaciaCancelarImpresionClick);
    win.addShortcut(Qt::Key_F5, QEvent::KeyPress, [this] { return ImprimirExecute(); });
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
    PrintPage(mImpFarma->toPlainText());
    if (!m_reimpresion && m_comprobante.segundaPagina()) {
        imprimir_comp_farmacia2();
        PrintPage(mImpFarma->toPlainText());
    }
    FarmaciaCancelarImpresionClick();
}

bool TImpFarma::ImprimirExecute()
{
    if (!win.isCurrentInItsControl(this))
        return false;
    FarmaciaImprimirClick();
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
