// Shared ownership by counting: the creator holds the first reference, every further
// holder calls remember, and each holder calls forget when it lets go.
#pragma once

class CReferenceCounter {
  public:
    CReferenceCounter() = default;
    CReferenceCounter(const CReferenceCounter&) = delete;
    CReferenceCounter& operator=(const CReferenceCounter&) = delete;

    void remember() { ++references; }
    // Deletes the object when the last holder lets go.
    void forget() {
        if (--references == 0) delete this;
    }
    long getNbReference() const { return references; }

  protected:
    virtual ~CReferenceCounter() = default;

  private:
    long references = 1;
};
