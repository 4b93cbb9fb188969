// The store of this machine: sells the registered products that have a price in the settings,
// asks the player to confirm each purchase through the service dialogs, and hands out receipts
// in the store's JSON form.
#pragma once

#include <memory>

#include "platform/services/notice_queue.h"
#include "platform/services/purchase_service.h"
#include "platform/services/service_settings.h"

class LocalPurchaseService : public PurchaseService {
public:
    static constexpr const char* kStoreName = "LocalStore";

    explicit LocalPurchaseService(PurchaseSettings settings);

    void Initialize(const std::vector<ProductDefinition>& products) override;
    bool IsInitialized() const override { return initialized; }
    const std::vector<Product>& Products() const override { return products; }
    const Product* WithId(const std::string& productId) const override;
    void InitiatePurchase(const std::string& productId) override;
    void Tick(double realSeconds) override;

private:
    Product* Find(const std::string& productId);
    void Fail(const std::string& productId, PurchaseFailureReason reason);
    void Complete(const std::string& productId);

    PurchaseSettings settings;
    bool started = false;
    bool initialized = false;
    std::vector<Product> products;
    std::string pendingPurchase;
    int transactions = 0;
    NoticeQueue notices;
    std::shared_ptr<char> alive = std::make_shared<char>();
};
