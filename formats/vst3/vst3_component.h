// A plug-in's effect as one VST 3 object that is both its component (with its audio
// processor) and its edit controller, with the factory programs in the root unit's program
// list. The effect is made at initialize and held as its VST 2 host holds it (an
// EffectInstance); every call becomes the effect's calls in the form a VST 2 host makes them.
#pragma once

#include <atomic>
#include <memory>

#include "formats/adapter/effect_instance.h"
#include "formats/adapter/pending_parameters.h"
#include "formats/vst3/vst3_parameters.h"
#include "vst3/vst3_controller.h"
#include "vst3/vst3_view.h"

class Vst3EditorView;

class Vst3Component final : public vst3::IComponent,
                            public vst3::IAudioProcessor,
                            public vst3::IProcessContextRequirements,
                            public vst3::IEditController,
                            public vst3::IUnitInfo {
  public:
    explicit Vst3Component(const Plugin& plugin);
    ~Vst3Component();
    Vst3Component(const Vst3Component&) = delete;
    Vst3Component& operator=(const Vst3Component&) = delete;

    // FUnknown
    vst3::tresult KIV_VST3_CALL queryInterface(const vst3::TUID iid, void** obj) override;
    vst3::uint32 KIV_VST3_CALL addRef() override;
    vst3::uint32 KIV_VST3_CALL release() override;

    // IPluginBase, for the component and the controller alike: once each.
    vst3::tresult KIV_VST3_CALL initialize(vst3::FUnknown* context) override;
    vst3::tresult KIV_VST3_CALL terminate() override;

    // IComponent
    vst3::tresult KIV_VST3_CALL getControllerClassId(vst3::TUID classId) override;
    vst3::tresult KIV_VST3_CALL setIoMode(vst3::IoMode mode) override;
    vst3::int32 KIV_VST3_CALL getBusCount(vst3::MediaType type, vst3::BusDirection dir) override;
    vst3::tresult KIV_VST3_CALL getBusInfo(vst3::MediaType type, vst3::BusDirection dir,
                                           vst3::int32 index, vst3::BusInfo* bus) override;
    vst3::tresult KIV_VST3_CALL getRoutingInfo(vst3::RoutingInfo* inInfo,
                                               vst3::RoutingInfo* outInfo) override;
    vst3::tresult KIV_VST3_CALL activateBus(vst3::MediaType type, vst3::BusDirection dir,
                                            vst3::int32 index, vst3::TBool state) override;
    vst3::tresult KIV_VST3_CALL setActive(vst3::TBool state) override;
    vst3::tresult KIV_VST3_CALL setState(vst3::IBStream* state) override;
    vst3::tresult KIV_VST3_CALL getState(vst3::IBStream* state) override;

    // IAudioProcessor
    vst3::tresult KIV_VST3_CALL setBusArrangements(vst3::SpeakerArrangement* inputs,
                                                   vst3::int32 numIns,
                                                   vst3::SpeakerArrangement* outputs,
                                                   vst3::int32 numOuts) override;
    vst3::tresult KIV_VST3_CALL getBusArrangement(vst3::BusDirection dir, vst3::int32 index,
                                                  vst3::SpeakerArrangement* arr) override;
    vst3::tresult KIV_VST3_CALL canProcessSampleSize(vst3::int32 symbolicSampleSize) override;
    vst3::uint32 KIV_VST3_CALL getLatencySamples() override { return 0; }
    vst3::tresult KIV_VST3_CALL setupProcessing(vst3::ProcessSetup* setup) override;
    vst3::tresult KIV_VST3_CALL setProcessing(vst3::TBool state) override;
    vst3::tresult KIV_VST3_CALL process(vst3::ProcessData* data) override;
    vst3::uint32 KIV_VST3_CALL getTailSamples() override;

    // IProcessContextRequirements: no context is read.
    vst3::uint32 KIV_VST3_CALL getProcessContextRequirements() override { return 0; }

    // IEditController
    vst3::tresult KIV_VST3_CALL setComponentState(vst3::IBStream* state) override;
    vst3::tresult KIV_VST3_CALL setControllerState(vst3::IBStream* state) override;
    vst3::tresult KIV_VST3_CALL getControllerState(vst3::IBStream* state) override;
    vst3::int32 KIV_VST3_CALL getParameterCount() override;
    vst3::tresult KIV_VST3_CALL getParameterInfo(vst3::int32 paramIndex,
                                                 vst3::ParameterInfo* info) override;
    vst3::tresult KIV_VST3_CALL getParamStringByValue(vst3::ParamID id,
                                                      vst3::ParamValue valueNormalized,
                                                      vst3::String128 string) override;
    vst3::tresult KIV_VST3_CALL getParamValueByString(vst3::ParamID id, vst3::TChar* string,
                                                      vst3::ParamValue* valueNormalized) override;
    vst3::ParamValue KIV_VST3_CALL
    normalizedParamToPlain(vst3::ParamID id, vst3::ParamValue valueNormalized) override;
    vst3::ParamValue KIV_VST3_CALL plainParamToNormalized(vst3::ParamID id,
                                                          vst3::ParamValue plainValue) override;
    vst3::ParamValue KIV_VST3_CALL getParamNormalized(vst3::ParamID id) override;
    vst3::tresult KIV_VST3_CALL setParamNormalized(vst3::ParamID id,
                                                   vst3::ParamValue value) override;
    vst3::tresult KIV_VST3_CALL setComponentHandler(vst3::IComponentHandler* handler) override;
    vst3::IPlugView* KIV_VST3_CALL createView(vst3::FIDString name) override;

    // IUnitInfo: the root unit with the factory programs' list.
    vst3::int32 KIV_VST3_CALL getUnitCount() override { return 1; }
    vst3::tresult KIV_VST3_CALL getUnitInfo(vst3::int32 unitIndex, vst3::UnitInfo* info) override;
    vst3::int32 KIV_VST3_CALL getProgramListCount() override { return 1; }
    vst3::tresult KIV_VST3_CALL getProgramListInfo(vst3::int32 listIndex,
                                                   vst3::ProgramListInfo* info) override;
    vst3::tresult KIV_VST3_CALL getProgramName(vst3::ProgramListID listId, vst3::int32 programIndex,
                                               vst3::String128 name) override;
    vst3::tresult KIV_VST3_CALL getProgramInfo(vst3::ProgramListID listId, vst3::int32 programIndex,
                                               const vst3::char8* attributeId,
                                               vst3::String128 attributeValue) override;
    vst3::tresult KIV_VST3_CALL hasProgramPitchNames(vst3::ProgramListID listId,
                                                     vst3::int32 programIndex) override;
    vst3::tresult KIV_VST3_CALL getProgramPitchName(vst3::ProgramListID listId,
                                                    vst3::int32 programIndex, vst3::int16 midiPitch,
                                                    vst3::String128 name) override;
    vst3::UnitID KIV_VST3_CALL getSelectedUnit() override { return vst3::kRootUnitId; }
    vst3::tresult KIV_VST3_CALL selectUnit(vst3::UnitID unitId) override;
    vst3::tresult KIV_VST3_CALL getUnitByBus(vst3::MediaType type, vst3::BusDirection dir,
                                             vst3::int32 busIndex, vst3::int32 channel,
                                             vst3::UnitID* unitId) override;
    vst3::tresult KIV_VST3_CALL setUnitProgramData(vst3::int32 listOrUnitId,
                                                   vst3::int32 programIndex,
                                                   vst3::IBStream* data) override;

    // For the editor view: the effect (null before initialize and after terminate), the
    // edits made in its editor (on the UI thread), and the view going.
    EffectInstance* effect() const { return instance.get(); }
    void editorEdited(int index, float value);
    void endEditorGestures();
    void viewGone(Vst3EditorView* gone);

  private:
    void takeParameterChanges(vst3::IParameterChanges* changes);
    // The effect's display and label of a value, through an effect of its own that holds
    // the same values (null where it cannot be made).
    EffectInstance* textEffect();
    void valueText(vst3::ParamID id, vst3::ParamValue normalized, char* text);
    vst3::tresult loadState(vst3::IBStream* state, bool emptyIsNone);

    const Plugin& plugin;
    std::atomic<vst3::uint32> references{1};
    std::unique_ptr<EffectInstance> instance;
    std::unique_ptr<EffectInstance> texts;
    std::unique_ptr<Vst3Parameters> parameters;
    float defaults[PendingParameters::kMaxParameters] = {};
    vst3::IComponentHandler* handler = nullptr;
    Vst3EditorView* view = nullptr;

    vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, 1024, 44100.0};
    // Set on the UI thread between blocks; read by process.
    std::atomic<bool> active{false};
    std::atomic<bool> running{false};
    // Stand-ins for channels a host leaves out: silence in, and somewhere to write.
    std::unique_ptr<float[]> silence, discarded;
    int bufferFrames = 0;

    // The audio thread's: the changes of the block being taken.
    PendingParameters pending;

    // The UI thread's: edits begun in the editor and not yet ended, and whether a
    // restartComponent is on its way to the host.
    vst3::uint32 openGestures = 0;
    bool restarting = false;
};
