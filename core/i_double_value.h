// What the looting asks of the "2x value" timer; the timer registers itself as Hook<IDoubleValue>.
#pragma once

class IDoubleValue {
public:
    virtual ~IDoubleValue() = default;
    /// Whether looted coins count twice now.
    virtual bool HasDoubleValue() const = 0;
};
