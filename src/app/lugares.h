#pragma once
// The places the folder browser offers beside its tree: the home folder,
// the desktop's user folders, the mounted drives and the root.
#include <QString>
#include <QStringList>

#include <vector>

struct Lugar {
    QString nombre;
    QString carpeta;
};

// Where the places are looked for; the program uses the user's own.
struct FuentesDeLugares {
    QString casa;
    QString escritorio;
    QString documentos;
    // Folders whose subfolders are drives (/media/USER, /run/media/USER, /mnt).
    QStringList unidades;
};

FuentesDeLugares fuentesDelUsuario();

// Home first, then the desktop and documents folders where they exist (and
// are not home itself), every drive, and the file-system root last.
std::vector<Lugar> lugaresDe(const FuentesDeLugares& fuentes);
