#pragma once

#include "audio/MMObj.h"
#include "audio/MMObsrv.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>

// Raised by the devices, lines and controls of the kit with a fixed text.
class EMMDeviceError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Raised when a call to the system's multimedia layer fails; carries the layer's result code.
class EMMMCIError : public std::runtime_error
{
public:
    explicit EMMMCIError(int Code);
    int ErrorCode() const { return errorCode; }

private:
    int errorCode;
};

// Raises EMMMCIError for every result but 0.
void MMCheck(int Result);
// Answers a result that is one of the allowed codes (the call then found nothing), and 0 for
// success; raises EMMMCIError for any other code.
int MMCheckExcept(int Result, std::initializer_list<int> Allowed);

// The kind of system device a component stands for.
enum TMMDeviceKind : std::uint8_t
{
    dkMidiIn = 0,
    dkMidiOut = 1,
    dkWaveIn = 2,
    dkWaveOut = 3,
    dkAux = 4,
    dkMixer = 5
};

// The type of the mixer lines that stand for a device of the kind.
std::uint32_t MixerTargetType(TMMDeviceKind Kind);

// The chosen device's identity, for showing: nothing outside the device component sets it.
class TMMDeviceCaps : public TObject
{
public:
    std::uint16_t ManufacturerId() const { return manufacturerId; }
    std::uint16_t ProductId() const { return productId; }
    // The driver version's high and low bytes.
    std::uint8_t VerMajor() const { return verMajor; }
    std::uint8_t VerMinor() const { return verMinor; }
    // At most 31 characters.
    const std::string& ProductName() const { return productName; }

private:
    friend class TMMCustomAudioDevice;
    void Clear()
    {
        manufacturerId = productId = 0;
        verMajor = verMinor = 0;
        productName.clear();
    }

    std::uint16_t manufacturerId = 0;
    std::uint16_t productId = 0;
    std::uint8_t verMajor = 0;
    std::uint8_t verMinor = 0;
    std::string productName;
};

// Tells an observer list of a change: the observers receive the object as a TObject.
void NotifyChange(TMMObservable& Observers, TObject& Change);
// The change object an observer was told of, when it is of that class.
template <class T> T* ChangeOf(void* Data)
{
    return dynamic_cast<T*>(static_cast<TObject*>(Data));
}
// Detaches the observer from the observable it is attached to, if any.
void Detach(TMMObserver& Observer);

// Points a link of Self at another component: Observer leaves the list it listens on and joins
// Value's through Join, and Self hears when Value is freed. False when the link holds Value already.
template <class T, class Owner>
bool Relink(TComponent& Self, T*& Link, T* Value, TMMObserver& Observer, void (Owner::*Join)(TMMObserver*))
{
    if (Value == Link)
        return false;
    Detach(Observer);
    Link = Value;
    if (Value) {
        (Value->*Join)(&Observer);
        Value->FreeNotification(&Self);
    }
    return true;
}

// Stores a value by which a line or a control is looked up, and that it is now looked up by it.
// False when the value is the one held.
template <class T, class Mode> bool StoreIdentity(T& Field, T Value, Mode& Identification, Mode By)
{
    if (Value == Field)
        return false;
    Field = Value;
    Identification = By;
    return true;
}

// Broadcast to a device's observers whenever the device it stands for changes.
class TMMDeviceChange : public TObject
{
};

// One system device of a fixed kind, chosen by its number: it counts the devices of its kind,
// reads the chosen one's identity, and keeps an open or closed state for its descendants to act
// on. A change of device is told to the observers, then to OnChange.
class TMMCustomAudioDevice : public TMMNonVisualComponent
{
public:
    explicit TMMCustomAudioDevice(TComponent* AOwner);
    ~TMMCustomAudioDevice() override;

    TMMDeviceKind DeviceKind() const { return kind; }
    // How many devices of the kind the system has.
    int DeviceCount() const;
    const TMMDeviceCaps& DeviceCaps() const { return *caps; }
    // Whether the kind has the system's own choice of device beside the numbered ones.
    bool Mapper() const;

    // While loading, the value given is only kept until Loaded.
    bool Active() const;
    void SetActive(bool Value);

    TMMDeviceId DeviceId() const { return deviceId; }
    // A number other than 0, MapperId and InvalidId must name a device of the kind, else
    // EMMDeviceError. An open device is closed, switched and opened again.
    void SetDeviceId(TMMDeviceId Value);

    // There is a device of the kind and a number other than InvalidId is chosen.
    bool IsDeviceValid() const;
    // The mixer that serves the device; InvalidId when none does.
    TMMDeviceId GetMixerId() const;

    void AddObserver(TMMObserver* Observer) { observers->AddObserver(Observer); }
    void RemoveObserver(TMMObserver* Observer);

    void Loaded() override;

    TNotifyEvent OnChange;

protected:
    // For a descendant's constructor: the kind it stands for, with device 0 chosen.
    void SetDeviceKind(TMMDeviceKind Value);
    // For a descendant that learns its number from the device: no check, no closing, no re-read.
    void StoreDeviceId(TMMDeviceId Value) { deviceId = Value; }

    // Descendants open and close the device; the base keeps the state.
    virtual void Open() { opened = true; }
    virtual void Close() { opened = false; }
    // The chosen device is another: re-read its identity, then Changed.
    virtual void DeviceChanged();
    // Tells the observers, then OnChange.
    virtual void Changed();
    virtual void DoChange();

    bool Opened() const { return opened; }

private:
    void ReadCaps();

    bool opened = false;
    TMMDeviceKind kind = dkWaveOut;
    TMMDeviceId deviceId = 0;
    std::unique_ptr<TMMDeviceCaps> caps;
    std::unique_ptr<TMMObservable> observers;
    // Active as given while loading.
    bool loadedActive = false;
};
