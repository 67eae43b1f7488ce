// A shared library that links the values alone, as the master-index
// stand-ins do: it builds a person of the weight it is given.
#include "common/CommonInterfaces.h"

extern "C" __attribute__((visibility("default"))) void BuildPerson(std::shared_ptr<IPerson>* person,
                                                                   int weight) {
    *person = TPerson::Builder()
                  ->WithLastName(QStringLiteral("DOE"))
                  .WithAddress(TAddress::Builder()->WithCity(QStringLiteral("TAMPA")).Build())
                  .WithWeight(weight)
                  .Build();
}
