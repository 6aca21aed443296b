// The edit-controller side of a plug-in: its parameters as the host shows and automates
// them, its units and program lists, and the host's objects it talks back to (the
// component handler that takes edits, the host application it is initialised with).
#pragma once

#include "vst3/vst3_processing.h"

namespace vst3 {

using UnitID = int32;
using ProgramListID = int32;

constexpr UnitID kRootUnitId = 0;
// Stands in parentUnitId of a unit that has no parent, as the root unit does. It cannot be 0,
// since that is the root's own id.
constexpr UnitID kNoParentUnitId = -1;
constexpr ProgramListID kNoProgramListId = -1;
constexpr int32 kAllProgramInvalid = -1;

// The caller provides the record and getParameterInfo fills it in. Each String128 is 128 UTF-16
// units, or 256 bytes, so a terminated text has at most 127 units.
struct ParameterInfo {
    enum ParameterFlags : int32 {
        kNoFlags = 0,
        kCanAutomate = 1 << 0,
        kIsReadOnly = 1 << 1,
        kIsWrapAround = 1 << 2,
        kIsList = 1 << 3,
        kIsHidden = 1 << 4,
        kIsProgramChange = 1 << 15,
        kIsBypass = 1 << 16,
    };
    ParamID id;
    String128 title;
    String128 shortTitle;
    String128 units;
    // A value of 1 therefore makes a two-state switch and 3 gives four values.
    int32 stepCount;  // 0: continuous; n: n + 1 values
    ParamValue defaultNormalizedValue;
    UnitID unitId;
    int32 flags;
};

// Flags of restartComponent.
enum RestartFlags : int32 {
    // The flags are bits, so several changes can go in one call: kParamValuesChanged with
    // kLatencyChanged is 4 + 8 = 12.
    kReloadComponent = 1 << 0,
    kIoChanged = 1 << 1,
    kParamValuesChanged = 1 << 2,
    kLatencyChanged = 1 << 3,
    kParamTitlesChanged = 1 << 4,
};

// The host's, called on its UI thread: edits in the order begin, perform..., end.
class IComponentHandler : public FUnknown {
  public:
    // The begin and end calls bracket one gesture, such as a knob drag, so that the host can
    // record its performEdit calls as one edit. Each beginEdit needs its endEdit for the same id.
    virtual tresult KIV_VST3_CALL beginEdit(ParamID id) = 0;
    virtual tresult KIV_VST3_CALL performEdit(ParamID id, ParamValue valueNormalized) = 0;
    virtual tresult KIV_VST3_CALL endEdit(ParamID id) = 0;
    virtual tresult KIV_VST3_CALL restartComponent(int32 flags) = 0;

    // Every interface must declare its own iid. Without one, the name would resolve to the
    // inherited FUnknown::iid and queries would ask for the wrong interface. uidOf orders the
    // bytes by platform: the first number here is stored as 93 A0 BE A3 on Linux and as A3 BE A0
    // 93 on Windows.
    static constexpr Uid iid = uidOf(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);

  protected:
    // Being protected, it makes a delete through an interface pointer fail to compile; callers
    // give up an object with release().
    ~IComponentHandler() = default;
};

// Derives from FUnknown, not from IComponentHandler, so it must be requested with queryInterface,
// and a host may not offer it.
class IComponentHandler2 : public FUnknown {
  public:
    virtual tresult KIV_VST3_CALL setDirty(TBool state) = 0;
    virtual tresult KIV_VST3_CALL requestOpenEditor(FIDString name) = 0;
    virtual tresult KIV_VST3_CALL startGroupEdit() = 0;
    virtual tresult KIV_VST3_CALL finishGroupEdit() = 0;

    static constexpr Uid iid = uidOf(0xF040B4B3, 0xA36045EC, 0xABCDC045, 0xB4D5A2CC);

  protected:
    ~IComponentHandler2() = default;
};

class IUnitHandler : public FUnknown {
  public:
    virtual tresult KIV_VST3_CALL notifyUnitSelection(UnitID unitId) = 0;
    virtual tresult KIV_VST3_CALL notifyProgramListChange(ProgramListID listId,
                                                          int32 programIndex) = 0;

    static constexpr Uid iid = uidOf(0x4B5147F8, 0x4654486B, 0x8DAB30BA, 0x163A3C56);

  protected:
    ~IUnitHandler() = default;
};

// Only a pointer to the view is needed here, so the name is enough.
class IPlugView;

// The controller. Its own state slots have names of their own here: a class that is both
// component and controller has two distinct setState and getState slots to fill.
class IEditController : public IPluginBase {
  public:
    // Takes the state saved by the component, not the controller's own, so that the displayed
    // parameters can follow the processor. This is vtable slot 5 counting from 0, after three
    // slots of FUnknown and two of IPluginBase; moving any declaration in this class would
    // redirect the host's calls.
    virtual tresult KIV_VST3_CALL setComponentState(IBStream* state) = 0;
    virtual tresult KIV_VST3_CALL setControllerState(IBStream* state) = 0;
    virtual tresult KIV_VST3_CALL getControllerState(IBStream* state) = 0;
    virtual int32 KIV_VST3_CALL getParameterCount() = 0;
    // Takes a position from 0 to getParameterCount() - 1, whereas the methods below take the
    // ParamID found in the filled record. The two numbers need not be equal.
    virtual tresult KIV_VST3_CALL getParameterInfo(int32 paramIndex, ParameterInfo* info) = 0;
    // As a parameter, String128 is only a pointer, so sizeof string is not the buffer's size; the
    // limit of 128 units has to be kept by the code that writes it.
    virtual tresult KIV_VST3_CALL getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                                        String128 string) = 0;
    virtual tresult KIV_VST3_CALL getParamValueByString(ParamID id, TChar* string,
                                                        ParamValue* valueNormalized) = 0;
    virtual ParamValue KIV_VST3_CALL normalizedParamToPlain(ParamID id,
                                                            ParamValue valueNormalized) = 0;
    virtual ParamValue KIV_VST3_CALL plainParamToNormalized(ParamID id, ParamValue plainValue) = 0;
    virtual ParamValue KIV_VST3_CALL getParamNormalized(ParamID id) = 0;
    // Brings the controller in line with a value the host already has. Edits made by the user go
    // the other way, through performEdit.
    virtual tresult KIV_VST3_CALL setParamNormalized(ParamID id, ParamValue value) = 0;
    virtual tresult KIV_VST3_CALL setComponentHandler(IComponentHandler* handler) = 0;
    virtual IPlugView* KIV_VST3_CALL createView(FIDString name) = 0;

    static constexpr Uid iid = uidOf(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);

  protected:
    ~IEditController() = default;
};

class IEditController2 : public FUnknown {
  public:
    enum KnobMode : int32 { kCircularMode = 0, kRelativCircularMode = 1, kLinearMode = 2 };

    virtual tresult KIV_VST3_CALL setKnobMode(int32 mode) = 0;
    // With a non-zero onlyCheck the call asks whether help exists and must not open anything.
    virtual tresult KIV_VST3_CALL openHelp(TBool onlyCheck) = 0;
    virtual tresult KIV_VST3_CALL openAboutBox(TBool onlyCheck) = 0;

    static constexpr Uid iid = uidOf(0x7F4EFE59, 0xF3204967, 0xAC27A3AE, 0xAFB63038);

  protected:
    ~IEditController2() = default;
};

struct UnitInfo {
    UnitID id;
    UnitID parentUnitId;
    String128 name;
    ProgramListID programListId;
};

struct ProgramListInfo {
    ProgramListID id;
    String128 name;
    int32 programCount;
};

// The controller's units and the program lists that carry its factory programs.
class IUnitInfo : public FUnknown {
  public:
    virtual int32 KIV_VST3_CALL getUnitCount() = 0;
    virtual tresult KIV_VST3_CALL getUnitInfo(int32 unitIndex, UnitInfo* info) = 0;
    virtual int32 KIV_VST3_CALL getProgramListCount() = 0;
    virtual tresult KIV_VST3_CALL getProgramListInfo(int32 listIndex, ProgramListInfo* info) = 0;
    // Takes the list's id, while getProgramListInfo takes its position; the id comes from the
    // record that method fills.
    virtual tresult KIV_VST3_CALL getProgramName(ProgramListID listId, int32 programIndex,
                                                 String128 name) = 0;
    virtual tresult KIV_VST3_CALL getProgramInfo(ProgramListID listId, int32 programIndex,
                                                 const char8* attributeId,
                                                 String128 attributeValue) = 0;
    // The answer must be compared with kResultTrue: that is 0 and kResultFalse is 1, so using the
    // result as a condition would reverse it.
    virtual tresult KIV_VST3_CALL hasProgramPitchNames(ProgramListID listId,
                                                       int32 programIndex) = 0;
    virtual tresult KIV_VST3_CALL getProgramPitchName(ProgramListID listId, int32 programIndex,
                                                      int16 midiPitch, String128 name) = 0;
    virtual UnitID KIV_VST3_CALL getSelectedUnit() = 0;
    virtual tresult KIV_VST3_CALL selectUnit(UnitID unitId) = 0;
    virtual tresult KIV_VST3_CALL getUnitByBus(MediaType type, BusDirection dir, int32 busIndex,
                                               int32 channel, UnitID* unitId) = 0;
    virtual tresult KIV_VST3_CALL setUnitProgramData(int32 listOrUnitId, int32 programIndex,
                                                     IBStream* data) = 0;

    static constexpr Uid iid = uidOf(0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1);

  protected:
    ~IUnitInfo() = default;
};

// The host's: the context objects are initialised with.
class IHostApplication : public FUnknown {
  public:
    virtual tresult KIV_VST3_CALL getName(String128 name) = 0;
    // Both identifiers are non-const here, so the constant bytes of an iid cannot be passed
    // directly; copy them into a local TUID first.
    virtual tresult KIV_VST3_CALL createInstance(TUID cid, TUID iid, void** obj) = 0;

    static constexpr Uid iid = uidOf(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);

  protected:
    ~IHostApplication() = default;
};

// The offsets add up without padding: 4 for the id and three texts of 256 bytes reach 772,
// stepCount ends at 776, which is a multiple of 8 as the double needs, and the last three fields
// end at 792.
static_assert(sizeof(ParameterInfo) == 792 && offsetof(ParameterInfo, title) == 4 &&
                  offsetof(ParameterInfo, shortTitle) == 260 &&
                  offsetof(ParameterInfo, units) == 516 &&
                  offsetof(ParameterInfo, stepCount) == 772 &&
                  offsetof(ParameterInfo, defaultNormalizedValue) == 776 &&
                  offsetof(ParameterInfo, unitId) == 784 && offsetof(ParameterInfo, flags) == 788,
              "ParameterInfo");
static_assert(sizeof(UnitInfo) == 268 && offsetof(UnitInfo, name) == 8 &&
                  offsetof(UnitInfo, programListId) == 264,
              "UnitInfo");
// The id, a text of 256 bytes and the count give 4 + 256 + 4 = 264.
static_assert(sizeof(ProgramListInfo) == 264 && offsetof(ProgramListInfo, programCount) == 260,
              "ProgramListInfo");

}  // namespace vst3
