#pragma once
// The optional "VELMORA_Prestadores.ini" in the working directory, section "Donde": the server,
// port and database the client should use instead of the deployment's defaults. Read only.
#include <QString>

struct LocalConfig
{
    bool exists = false;
    QString servidor;
    int puerto = 0;
    QString bd;

    static QString fileName();
    // Reads the file from the current working directory; exists is false when there is none.
    static LocalConfig read();
};
