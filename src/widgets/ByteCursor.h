#pragma once
// Reads little-endian numbers and runs of bytes one after another from a byte buffer. A read that
// would pass the end takes nothing, gives zero (or an empty run) and marks the cursor as overrun,
// so a caller reading a record of many fields checks once, after the last one.

#include <QByteArrayView>
#include <QtEndian>

#include <type_traits>

class ByteCursor {
public:
    explicit ByteCursor(QByteArrayView bytes) : bytes_(bytes) {}

    // The next `count` bytes, or an empty run when fewer are left.
    QByteArrayView Bytes(qsizetype count) {
        if (count < 0 || count > bytes_.size() - at_) {
            overrun_ = true;
            return {};
        }
        const QByteArrayView run = bytes_.sliced(at_, count);
        at_ += count;
        return run;
    }

    void Skip(qsizetype count) { Bytes(count); }

    template <typename Number>
    Number Read() {
        static_assert(std::is_integral_v<Number>);
        const QByteArrayView run = Bytes(sizeof(Number));
        return run.isEmpty() ? Number{} : qFromLittleEndian<Number>(run.data());
    }

    bool Overrun() const { return overrun_; }

private:
    QByteArrayView bytes_;
    qsizetype at_ = 0;
    bool overrun_ = false;
};
