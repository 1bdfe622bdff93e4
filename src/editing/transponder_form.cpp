/*
 * Backs the transponder dialog for editing one transponder or adding one under a satellite. The
 * constructor copies the navigator data or builds data for the new transponder, and Reset fills
 * `values` from it and from the record. Accept parses and checks the text into frequency_ and
 * symbolRate_ and refuses a label a sibling already has. Write uses those two members, so it must
 * follow a successful Accept. Write allocates the record in Add, writes the columns the template
 * has and rebuilds the label.
 */
#include "editing/transponder_form.hpp"

#include "editing/column_range.hpp"

namespace kestravin {

TransponderForm::TransponderForm(ChannelDatabase& db, ItemId item, EditMode mode)
    : db_(db), item_(mode == EditMode::Edit ? item : kNoItem), mode_(mode) {
  if (mode == EditMode::Edit) {
    // Edit works on a copy of the item's data; an unknown item leaves data_ default.
    if (const TreeItemData* data = db.Navigator().Data(item)) data_ = *data;
  } else if (const TreeItemData* satellite = db.Navigator().Data(item)) {
    data_.kind = TreeItemKind::TransponderItem;
    data_.satelliteId = satellite->satelliteId;
    // A provisional ID for the label; Write replaces it with AllocateId.
    data_.tpId = db.Navigator().ChildCount(item) + 1;
    data_.parent = item;
  }
  Reset();
}

void TransponderForm::Reset() {
  values = TransponderValues{};
  if (mode_ == EditMode::Add) {
    // Example: tpId 3 gives "[ 3 ]  TP_0_H_0".
    data_.label = "[ " + std::to_string(data_.tpId) + " ]  TP_0_H_0";
    values.label = data_.label;
    values.frequency = values.symbolRate = "0";
    return;
  }
  values.label = data_.label;
  // In Add ReadNumber gives nothing, so these fill values only in Edit; a missing field keeps its
  // default.
  if (const auto frq = ReadNumber("frq")) values.frequency = std::to_string(*frq);
  if (const auto pol = ReadNumber("pol")) values.polarizationRow = RowOfValue(kPolarizations, *pol);
  if (const auto sym = ReadNumber("sym")) values.symbolRate = std::to_string(*sym);
}

std::string TransponderForm::LabelFor(int polarization) const {
  // Example: label "[ 3 ]  TP_11778_V_27500", frequency_ 11700, polarization 0 and symbolRate_
  // 22000 give "[ 3 ]  TP_11700_H_22000". It reads frequency_ and symbolRate_, so it reflects the
  // text only after Accept.
  const auto tp = values.label.find("TP");
  const std::string prefix = tp == std::string::npos ? "" : values.label.substr(0, tp);
  return prefix + "TP_" + std::to_string(frequency_) + (polarization != 0 ? "_V_" : "_H_") +
         std::to_string(symbolRate_);
}

std::optional<FormMessage> TransponderForm::Accept() {
  const auto frequency = ReadInteger(values.frequency);
  if (!frequency) return FormMessage{std::string(kEnterInteger), kFrequencyBox};
  const auto symbol_rate = ReadInteger(values.symbolRate);
  if (!symbol_rate) return FormMessage{std::string(kEnterInteger), kSymbolRateBox};
  frequency_ = *frequency;
  symbolRate_ = *symbol_rate;

  // Only a message; the checks go on without a parent.
  if (data_.parent == kNoItem) db_.Messages().ShowMessage("nItemFather = NULL");
  // The dialog's own ranges come first, then the limits of the template's frq and sym columns.
  if (frequency_ < 3000 || frequency_ > 13450) {
    return FormMessage{"Frequency: [3000,  13450]", kFrequencyBox};
  }
  if (symbolRate_ < 1000 || symbolRate_ > 45000) {
    return FormMessage{"Symbol Rate: [1000,  45000]", kSymbolRateBox};
  }
  if (auto refusal = CheckColumnRange(db_.Template(), NodeKind::Transponder, "frq", frequency_,
                                      "Frequency", kFrequencyBox)) {
    return refusal;
  }
  if (auto refusal = CheckColumnRange(db_.Template(), NodeKind::Transponder, "sym", symbolRate_,
                                      "Symbol Rate", kSymbolRateBox)) {
    return refusal;
  }
  // A polarization row of -1 counts as 0 in the label compared.
  const int pol = values.polarizationRow >= 0 ? kPolarizations[values.polarizationRow].value : 0;
  if (db_.Navigator().SiblingLabelExists(data_.parent, LabelFor(pol), true, item_)) {
    return FormMessage{"TP Setting existed!", -1};
  }
  return std::nullopt;
}

bool TransponderForm::Write() {
  StepScope step(db_, mode_ == EditMode::Add ? "Add Transponder" : "Edit Transponder", item_);
  if (mode_ == EditMode::Add) {
    const int slot = db_.AllocNode(NodeKind::Transponder);
    if (slot < 0) {
      db_.Messages().ShowMessage("AllocNode for TP failed");
      return false;
    }
    // data_.slot must be set before the WriteField calls, which all write to it.
    data_.slot = slot;
    data_.tpId = db_.AllocateId(NodeKind::Transponder);
  }
  WriteField("sat_id", std::to_string(data_.satelliteId));
  WriteField("Transponder", std::to_string(data_.tpId));
  WriteField("frq", std::to_string(frequency_));
  int pol = 0;  // the label says H when the template keeps no polarization
  const bool has_pol =
      FindField(db_.Template(), NodeKind::Transponder, FieldList::Columns, "pol") >= 0;
  // Nothing is written for polarization when the column is missing or the row is -1.
  if (has_pol && values.polarizationRow >= 0) {
    pol = kPolarizations[values.polarizationRow].value;
    WriteField("pol", std::to_string(pol));
  }
  WriteField("sym", std::to_string(symbolRate_));
  data_.label = LabelFor(pol);
  // In Add, data_ now carries the new slot, ID and label for a navigator item to be made from
  // Item().
  if (item_ != kNoItem) db_.Navigator().SetLabel(item_, data_.label);
  return true;
}

std::optional<std::int32_t> TransponderForm::ReadNumber(const char* name) const {
  // A new transponder has no record to read yet.
  if (mode_ == EditMode::Add) return std::nullopt;
  return db_.ReadNumber(NodeKind::Transponder, data_.slot,
                        FindField(db_.Template(), NodeKind::Transponder, FieldList::Columns, name));
}

void TransponderForm::WriteField(const char* name, const std::string& text) {
  const int column = FindField(db_.Template(), NodeKind::Transponder, FieldList::Columns, name);
  if (column >= 0) db_.SetFieldIfChanged(NodeKind::Transponder, data_.slot, column, text);
}

}  // namespace kestravin
