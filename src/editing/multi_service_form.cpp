/*
 * Builds the several-service dialog's starting values from each selected row's own single-service
 * form, keeping only what every service shares. Apply writes the user's change back through
 * SetServiceFields, which runs the given edit on a form for each row. Boxes lists the seven text
 * fields in one fixed order, so `differs`, `change.boxes` and the form values are all walked with
 * the same index.
 */
#include "editing/multi_service_form.hpp"

#include "editing/service_commands.hpp"

namespace kestravin {
namespace {

std::array<std::string*, 7> Boxes(ServiceValues& v) {
  return {&v.name, &v.serviceId, &v.videoPid, &v.audio1, &v.audio2, &v.audio3, &v.pcrPid};
}

}  // namespace

MultiServiceForm::MultiServiceForm(ChannelDatabase& db, ServiceList& list, std::vector<int> rows)
    : db_(db), list_(list), rows_(std::move(rows)) {
  bool first = true;
  // `any` gathers favourite bits that some service has; `all` starts with every bit set and keeps
  // only bits that every service has. Rows EditTarget skips count toward neither.
  std::uint8_t any = 0;
  std::uint8_t all = 0xFF;
  for (int row : rows_) {
    const auto target = EditTarget(list_, row);
    if (!target) continue;
    ServiceForm form(db_, target->owner, target->position, target->mode);
    ServiceValues& v = form.values;
    any |= v.favorites;
    all &= v.favorites;
    if (first) {
      shared_.values = v;
      first = false;
      continue;
    }
    const auto mine = Boxes(v);
    const auto shared = Boxes(shared_.values);
    for (std::size_t k = 0; k < mine.size(); ++k) {
      if (*mine[k] != *shared[k]) shared_.differs[k] = true;
    }
    // -1 marks a choice the services differ in.
    if (v.typeRow != shared_.values.typeRow) shared_.values.typeRow = -1;
    if (v.scrambleRow != shared_.values.scrambleRow) shared_.values.scrambleRow = -1;
  }
  const auto shared = Boxes(shared_.values);
  for (std::size_t k = 0; k < shared.size(); ++k) {
    if (shared_.differs[k]) shared[k]->clear();
  }
  // When no row gave a form, `all` still has every bit set, so the groups are cleared instead.
  shared_.favouritesAll = first ? 0 : all;
  // Example: favourites 0b011 and 0b001 give all 0b001, any 0b011 and some 0b010.
  shared_.favouritesSome = static_cast<std::uint8_t>(any & ~shared_.favouritesAll);
  shared_.values.favorites = shared_.favouritesAll;
}

std::optional<RowRefusal> MultiServiceForm::Apply() {
  const ServiceChange& c = change;
  return SetServiceFields(db_, list_, rows_, [&c](ServiceForm& form) {
    // The type goes first: choosing it refills the video PID, as the dialog's list does.
    if (c.typeRow) form.ChooseType(*c.typeRow);
    const auto boxes = Boxes(form.values);
    for (std::size_t k = 0; k < boxes.size(); ++k) {
      if (c.boxes[k]) *boxes[k] = *c.boxes[k];
    }
    // Runs only when the ID box was changed, and only after the new ID has been written.
    if (c.boxes[kServiceIdBox]) form.ServiceIdEdited();
    if (c.scrambleRow) form.values.scrambleRow = *c.scrambleRow;
    // A bit set in both masks ends up off.
    form.values.favorites =
        static_cast<std::uint8_t>((form.values.favorites | c.favouritesOn) & ~c.favouritesOff);
  });
}

}  // namespace kestravin
