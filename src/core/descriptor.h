#pragma once
// An open file descriptor, closed when it goes out of scope.
#include <unistd.h>

class Descriptor {
public:
    explicit Descriptor(int numero = -1) : numero_(numero) {}
    ~Descriptor()
    {
        if (numero_ >= 0)
            ::close(numero_);
    }
    Descriptor(Descriptor&& otro) noexcept : numero_(otro.numero_) { otro.numero_ = -1; }
    Descriptor& operator=(Descriptor&& otro) noexcept
    {
        if (this != &otro) {
            Descriptor viejo(numero_);
            numero_ = otro.numero_;
            otro.numero_ = -1;
        }
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int numero() const { return numero_; }
    bool abierto() const { return numero_ >= 0; }
    // Closes now, to see the error a delayed write may report.
    bool cerrar()
    {
        const int numero = numero_;
        numero_ = -1;
        return numero < 0 || ::close(numero) == 0;
    }

private:
    int numero_;
};
