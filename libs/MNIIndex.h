#pragma once

#include "libs/StandInSearchForm.h"

// The master name index as the stand-ins search it.
namespace standin {

// Records whose last name begins with lastName, and first name with firstName
// when one is given: the first 100 by last, first and middle name, each with
// its current address (the last known when none is marked current).
std::vector<Found> SearchNames(const QString& lastName, const QString& firstName);
// The record of a number, when there is one.
std::vector<Found> FindName(const QString& number);

}  // namespace standin

// The master-name search window: last and first name, a grid of last, first
// and middle name, DOB, race, sex and address.
class TfrmMNISearch : public standin::TSearchForm {
    Q_OBJECT

public:
    explicit TfrmMNISearch(QWidget* parent, Add add = {});
};
