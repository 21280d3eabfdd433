#pragma once
// The places the folder browser offers beside its tree: the home folder,
// the desktop's user folders, the mounted drives and the root.
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct Lugar {
    QString nombre;
    QString carpeta;

    bool operator==(const Lugar&) const = default;
};

// Where the places are looked for; the program uses the user's own.
struct FuentesDeLugares {
    QString casa;
    QString escritorio;
    QString documentos;
    // Folders below which a mounted volume is a drive (/media/USER,
    // /run/media/USER, /mnt).
    QStringList unidades;
    // The volumes mounted now, each named by its label or its folder.
    std::function<std::vector<Lugar>()> volumenes;
};

FuentesDeLugares fuentesDelUsuario();

// The platform's list of mounted volumes.
std::vector<Lugar> volumenesMontados();

// Home first, then the desktop and documents folders where they exist (and
// are not home itself), every drive mounted below a folder of drives (by
// name), and the file-system root last.
std::vector<Lugar> lugaresDe(const FuentesDeLugares& fuentes);
