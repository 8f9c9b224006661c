#pragma once
// The list of admissions shared by the inpatient list and the hospitalisation history: each item
// shows the patient and DNI, the dates (dark blue) and the diagnosis, 80 pixels high. The
// selected item is the current row of the query that filled it.
#include <QListWidget>

class NamedQuery;

class ListaInternados : public QListWidget
{
    Q_OBJECT
public:
    ListaInternados(const QString& name, NamedQuery& query, QWidget* parent);
    // The clinic's admissions read afresh, as one operation: a reading that fails leaves the list
    // empty, never the rows of an earlier one.
    void abrir(int cclinica);

private:
    // One item per row of the open query, in its order; the first row becomes current.
    void llenar();

    NamedQuery& m_query;
};
